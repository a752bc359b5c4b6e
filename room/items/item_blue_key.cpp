/*
 * Restores the key from its stat: the copy in the open table joins Delobjctes, which goes to carry
 * when AVAILABLE and is disposed of directly when USED.
 */
#include "room/items/item_blue_key.h"

#include "room/bases/view_swap.h"

void item_blue_key::bind(engine::ClassBinder<item_blue_key>& b) {
    b.inherit<standalone_item>().field("Delobjctes", &item_blue_key::Delobjctes);
}

void item_blue_key::restore(const std::string& stat) {
    if (stat != "AVAILABLE" && stat != "USED") return;
    if (engine::Node* copy = windowObject('C', {"w_c_table", "c_table_open", "item_blue_key"})) Delobjctes.push_back(copy);
    if (stat == "AVAILABLE") carry("item_blue_key", Delobjctes);
    else view_swap::dispose(Delobjctes);
}
