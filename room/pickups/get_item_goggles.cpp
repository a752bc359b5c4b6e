/*
 * Adds item_goggles_obj from entry 1 of the wall list, found by position and not by the wall's
 * name.
 */
#include "room/pickups/get_item_goggles.h"

#include "game/screens/screen_controller.h"
#include "room/pickups/wall_objects.h"

void get_item_goggles::bind(engine::ClassBinder<get_item_goggles>& b) { b.inherit<standalone_pickup>(); }

void get_item_goggles::addCopies() { addCopy(wall_objects::byIndex(screenController.get(), 1, "item_goggles_obj")); }
