/*
 * Names the bag's closed and open windows as dependences, then restores the telescope's saved
 * state.
 */
#include "room/items/item_telescope.h"

void item_telescope::bind(engine::ClassBinder<item_telescope>& b) { b.inherit<item_common>(); }

void item_telescope::InitTask(const std::string& stat) {
    AddDependence(WinType::C, "w_c_bag");
    AddDependence(WinType::C, "w_c_bag_open");
    restoreCarried(stat);
}
