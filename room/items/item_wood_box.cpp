/*
 * Opens the wood box's lock window on a tap and restores the box from its saved state.
 */
#include "room/items/item_wood_box.h"

#include "game/ui/upwin_controller.h"
#include "room/items/item_button.h"

void item_wood_box::bind(engine::ClassBinder<item_wood_box>& b) { b.inherit<standalone_item>(); }

void item_wood_box::start() { item_button::onAtari(*this, &item_wood_box::onClick); }

void item_wood_box::onClick() {
    if (upwinController) upwinController->push("b_wood_box_input_box", "w_", true, "", "B");
}

void item_wood_box::restore(const std::string& stat) {
    if (stat != "AVAILABLE" && stat != "USED") return;
    // The box has a copy in both the closed and the open desk window; destroy() passes over one
    // that is missing.
    destroy(windowObject('B', {"w_b_desk", "item_wood_box"}));
    destroy(windowObject('B', {"w_b_desk_open", "item_wood_box"}));
    // No list is given, as both copies are already dealt with.
    if (stat == "AVAILABLE") carry("item_wood_box", std::nullopt);
}
