#pragma once
#include "room/pickups/standalone_pickup.h"

// The pickup of the blind key in the receipt box.
class get_item_blind_key : public standalone_pickup {
public:
    static void bind(engine::ClassBinder<get_item_blind_key>& b);
};
