/*
 * Gives get_item_sungrass_case the bindings of standalone_pickup and adds none.
 */
#include "room/pickups/get_item_sungrass_case.h"

void get_item_sungrass_case::bind(engine::ClassBinder<get_item_sungrass_case>& b) { b.inherit<standalone_pickup>(); }
