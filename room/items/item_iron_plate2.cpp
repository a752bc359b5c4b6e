/*
 * Leaves the whole restore to restoreCarried and adds no dependences.
 */
#include "room/items/item_iron_plate2.h"

void item_iron_plate2::bind(engine::ClassBinder<item_iron_plate2>& b) { b.inherit<item_common>(); }

void item_iron_plate2::InitTask(const std::string& stat) {
    restoreCarried(stat);
}
