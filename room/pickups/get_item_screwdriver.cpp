/*
 * Adds item_screwdriver_obj to the pickup's objects, looking the wall up by its name B and not by
 * position.
 */
#include "room/pickups/get_item_screwdriver.h"

#include "game/screens/screen_controller.h"
#include "room/pickups/wall_objects.h"

void get_item_screwdriver::bind(engine::ClassBinder<get_item_screwdriver>& b) { b.inherit<standalone_pickup>(); }

void get_item_screwdriver::addCopies() {
    addCopy(wall_objects::byName(screenController.get(), "B", "item_screwdriver_obj"));
}
