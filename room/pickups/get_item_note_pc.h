#pragma once
#include "room/pickups/standalone_pickup.h"

// The pickup of the laptop in the cargo case.
class get_item_note_pc : public standalone_pickup {
public:
    static void bind(engine::ClassBinder<get_item_note_pc>& b);
};
