/*
 * Gives get_item_blind_key the bindings of standalone_pickup and adds none.
 */
#include "room/pickups/get_item_blind_key.h"

void get_item_blind_key::bind(engine::ClassBinder<get_item_blind_key>& b) { b.inherit<standalone_pickup>(); }
