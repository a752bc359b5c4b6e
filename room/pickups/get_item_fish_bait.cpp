/*
 * Gives get_item_fish_bait the bindings of standalone_pickup and adds none.
 */
#include "room/pickups/get_item_fish_bait.h"

void get_item_fish_bait::bind(engine::ClassBinder<get_item_fish_bait>& b) { b.inherit<standalone_pickup>(); }
