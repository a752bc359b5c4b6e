/*
 * Removes the chair's copy for AVAILABLE and USED alike, but carries the cloth only when
 * AVAILABLE.
 */
#include "room/items/item_cloth.h"


void item_cloth::bind(engine::ClassBinder<item_cloth>& b) { b.inherit<standalone_item>(); }

void item_cloth::restore(const std::string& stat) {
    if (stat != "AVAILABLE" && stat != "USED") return;
    destroy(windowObject('A', {"w_a_reclining_chair", "item_cloth"}));
    if (stat == "AVAILABLE") carry("item_cloth", std::nullopt);
}
