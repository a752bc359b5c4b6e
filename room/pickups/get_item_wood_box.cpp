/*
 * Gives get_item_wood_box the bindings of standalone_pickup and adds none.
 */
#include "room/pickups/get_item_wood_box.h"

void get_item_wood_box::bind(engine::ClassBinder<get_item_wood_box>& b) { b.inherit<standalone_pickup>(); }
