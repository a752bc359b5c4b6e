/*
 * Adds item_cork_obj from entry 0 of the wall list, so the order of that list matters here.
 */
#include "room/pickups/get_item_cork.h"

#include "game/screens/screen_controller.h"
#include "room/pickups/wall_objects.h"

void get_item_cork::bind(engine::ClassBinder<get_item_cork>& b) { b.inherit<standalone_pickup>(); }

void get_item_cork::addCopies() { addCopy(wall_objects::byIndex(screenController.get(), 0, "item_cork_obj")); }
