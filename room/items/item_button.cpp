/*
 * Attaches a click handler to a view's button, or logs the item's type and node name when the view
 * or its button is missing.
 */
#include "room/items/item_button.h"

#include "engine/core/log.h"
#include "engine/scene/node.h"

namespace item_button {

bool onClick(engine::Component& item, engine::Node* obj, std::function<void()> handler) {
    auto* button = obj ? obj->get_component<engine::Button>() : nullptr;
    if (!button) {
        engine::log_warning(item.type_name() + "/Start: （例外）「" + item.node().name() + "」のボタンがありません。");
        return false;
    }
    button->add_listener(std::move(handler));
    return true;
}

}  // namespace item_button
