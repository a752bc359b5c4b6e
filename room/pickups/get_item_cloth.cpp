/*
 * Gives get_item_cloth the bindings of standalone_pickup and nothing more.
 */
#include "room/pickups/get_item_cloth.h"

void get_item_cloth::bind(engine::ClassBinder<get_item_cloth>& b) { b.inherit<standalone_pickup>(); }
