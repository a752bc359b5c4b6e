/*
 * Names wall A's chair window as a dependence before the saved state is restored.
 */
#include "room/items/item_scale_parts_1.h"

void item_scale_parts_1::bind(engine::ClassBinder<item_scale_parts_1>& b) { b.inherit<item_common>(); }

void item_scale_parts_1::InitTask(const std::string& stat) {
    AddDependence(WinType::A, "w_a_reclining_chair");
    restoreCarried(stat);
}
