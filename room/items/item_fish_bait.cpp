/*
 * Adds the seaplane case's open and closed windows as dependences before restoreCarried runs.
 */
#include "room/items/item_fish_bait.h"

void item_fish_bait::bind(engine::ClassBinder<item_fish_bait>& b) { b.inherit<item_common>(); }

void item_fish_bait::InitTask(const std::string& stat) {
    AddDependence(WinType::C, "w_c_case_open");
    AddDependence(WinType::C, "w_c_case");
    restoreCarried(stat);
}
