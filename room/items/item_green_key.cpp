/*
 * Restores the key from its stat: the copy in the opened parasol box joins Delobjctes, which carry
 * receives when AVAILABLE and dispose when USED.
 */
#include "room/items/item_green_key.h"

#include "room/bases/view_swap.h"

void item_green_key::bind(engine::ClassBinder<item_green_key>& b) {
    b.inherit<standalone_item>().field("Delobjctes", &item_green_key::Delobjctes);
}

void item_green_key::restore(const std::string& stat) {
    if (stat != "AVAILABLE" && stat != "USED") return;
    if (engine::Node* copy = windowObject('A', {"w_a_parasol_base", "a_parasol_box_open", "greenkey"})) Delobjctes.push_back(copy);
    if (stat == "AVAILABLE") carry("item_green_key", Delobjctes);
    else view_swap::dispose(Delobjctes);
}
