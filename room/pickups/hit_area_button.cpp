/*
 * Wires the button on an area's own object to a handler, and tests which inventory icon is
 * selected.
 */
#include "room/pickups/hit_area_button.h"

#include "engine/core/log.h"
#include "engine/scene/component.h"
#include "engine/ui/button.h"
#include "game/ui/item_controller.h"

namespace hit_area {

// The member form in the header ends here too, with its weak check already wrapped into the
// handler; a plain handler runs unguarded.
bool onClick(engine::Component& area, std::function<void()> handler) {
    auto* button = area.get_component<engine::Button>();
    if (!button) {
        engine::log_warning(area.type_name() + "/Start: （例外・通常）「" + area.node().name() +
                            "」にボタンがありません。");
        return false;
    }
    button->add_listener(std::move(handler));
    return true;
}

bool selected(const ItemController* items, const std::string& item) {
    // No controller or no selection counts as no match.
    return items && items->ItemFocusObj && items->ItemFocusObj->name() == item;
}

}  // namespace hit_area
