/*
 * Adds the detached and the original fish windows as dependences, then lets restoreCarried act on
 * the stat.
 */
#include "room/items/item_fishbone_parts.h"

void item_fishbone_parts::bind(engine::ClassBinder<item_fishbone_parts>& b) { b.inherit<item_common>(); }

void item_fishbone_parts::InitTask(const std::string& stat) {
    AddDependence(WinType::D, "w_d_fish_object_detach");
    AddDependence(WinType::D, "w_d_fish_object");
    restoreCarried(stat);
}
