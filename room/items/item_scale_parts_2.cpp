/*
 * Puts the second scale part back into the inventory for AVAILABLE alone; any other state changes
 * nothing.
 */
#include "room/items/item_scale_parts_2.h"

#include "game/ui/item_controller.h"

void item_scale_parts_2::bind(engine::ClassBinder<item_scale_parts_2>& b) { b.inherit<item_common>(); }

void item_scale_parts_2::InitTask(const std::string& stat) {
    if (stat == "AVAILABLE" && itemController) itemController->ItemGet("item_scale_parts_2", Delobjctes, false);
}
