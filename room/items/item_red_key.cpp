/*
 * Restores the red key from its saved state: AVAILABLE and USED both gather the copy left in wall
 * D's window, then the list goes with the inventory hand-over or is disposed of.
 */
#include "room/items/item_red_key.h"

#include "room/bases/view_swap.h"

void item_red_key::bind(engine::ClassBinder<item_red_key>& b) {
    b.inherit<standalone_item>().field("Delobjctes", &item_red_key::Delobjctes);
}

void item_red_key::restore(const std::string& stat) {
    if (stat != "AVAILABLE" && stat != "USED") return;
    if (engine::Node* copy = windowObject('D', {"w_d_shell_input_box", "box", "redkey"})) Delobjctes.push_back(copy);
    if (stat == "AVAILABLE") carry("item_red_key", Delobjctes);
    else view_swap::dispose(Delobjctes);
}
