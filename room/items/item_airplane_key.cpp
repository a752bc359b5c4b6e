/*
 * Passes its stat straight to restoreCarried, with no dependence to add first.
 */
#include "room/items/item_airplane_key.h"

void item_airplane_key::bind(engine::ClassBinder<item_airplane_key>& b) { b.inherit<item_common>(); }

void item_airplane_key::InitTask(const std::string& stat) {
    restoreCarried(stat);
}
