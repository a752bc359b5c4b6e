/*
 * Finds a wall's record by name or by position, then looks for the child under that wall's object,
 * with null for each step that fails.
 */
#include "room/pickups/wall_objects.h"

#include "engine/scene/node.h"
#include "game/screens/screen_controller.h"

namespace wall_objects {

namespace {

engine::Node* childOf(const ScreenController::ScreenSetting& setting, const std::string& child) {
    return setting.obj ? setting.obj->find_child(child) : nullptr;
}

}  // namespace

engine::Node* byName(const ScreenController* screens, const std::string& wall, const std::string& child) {
    if (!screens) return nullptr;
    // The first match decides: if its object or child is missing the result is null, and a later
    // wall of the same name is not tried.
    for (const auto& setting : screens->settings)
        if (setting.name == wall) return childOf(setting, child);
    return nullptr;
}

engine::Node* byIndex(const ScreenController* screens, std::size_t index, const std::string& child) {
    // In an empty list the size is 0, so even index 0 ends here.
    if (!screens || index >= screens->settings.size()) return nullptr;
    return childOf(screens->settings[index], child);
}

}  // namespace wall_objects
