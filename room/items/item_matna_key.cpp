/*
 * Adds the wine cellar's closed and open windows as dependences before restoreCarried handles the
 * stat.
 */
#include "room/items/item_matna_key.h"

void item_matna_key::bind(engine::ClassBinder<item_matna_key>& b) { b.inherit<item_common>(); }

void item_matna_key::InitTask(const std::string& stat) {
    AddDependence(WinType::E, "w_e_wine_cellar");
    AddDependence(WinType::E, "w_e_wine_cellar_open");
    restoreCarried(stat);
}
