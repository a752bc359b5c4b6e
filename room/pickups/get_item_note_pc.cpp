/*
 * Gives get_item_note_pc the bindings of standalone_pickup and nothing more.
 */
#include "room/pickups/get_item_note_pc.h"

void get_item_note_pc::bind(engine::ClassBinder<get_item_note_pc>& b) { b.inherit<standalone_pickup>(); }
