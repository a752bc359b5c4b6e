/*
 * Decides whether pointer input is on by scanning the current engine's tree, where a single active
 * and enabled event system is enough.
 */
#include "engine/ui/event_system.h"

#include "engine/engine.h"
#include "engine/scene/scene_tree.h"

namespace engine {

bool EventSystem::pointer_input_enabled() {
    auto systems = Engine::current().tree().find_objects_of_type<EventSystem>(true);
    if (systems.empty()) return true;
    for (EventSystem* s : systems)
        if (s->is_active_and_enabled()) return true;
    return false;
}

}  // namespace engine
