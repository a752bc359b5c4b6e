/*
 * Adds the drawing item_bottle_obj on wall B to the pickup's objects; a missing wall or drawing
 * comes back null, which addCopy skips.
 */
#include "room/pickups/get_item_bottle.h"

#include "game/screens/screen_controller.h"
#include "room/pickups/wall_objects.h"

void get_item_bottle::bind(engine::ClassBinder<get_item_bottle>& b) { b.inherit<standalone_pickup>(); }

void get_item_bottle::addCopies() { addCopy(dependenceObject("B", "item_bottle_obj")); }

engine::Node* get_item_bottle::dependenceObject(const std::string& type, const std::string& name) const {
    return wall_objects::byName(screenController.get(), type, name);
}
