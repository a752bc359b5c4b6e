/*
 * Gives get_item_telescope the bindings of standalone_pickup and nothing more.
 */
#include "room/pickups/get_item_telescope.h"

void get_item_telescope::bind(engine::ClassBinder<get_item_telescope>& b) { b.inherit<standalone_pickup>(); }
