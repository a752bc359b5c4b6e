/*
 * Adds the receipt table's closed and open windows as dependences before restoreCarried handles
 * the stat.
 */
#include "room/items/item_blind_key.h"

void item_blind_key::bind(engine::ClassBinder<item_blind_key>& b) { b.inherit<item_common>(); }

void item_blind_key::InitTask(const std::string& stat) {
    AddDependence(WinType::E, "w_e_table_receipts");
    AddDependence(WinType::E, "w_e_table_receipts_open");
    restoreCarried(stat);
}
