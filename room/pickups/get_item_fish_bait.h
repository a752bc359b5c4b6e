#pragma once
#include "room/pickups/standalone_pickup.h"

// The pickup of the fish food in the cargo case.
class get_item_fish_bait : public standalone_pickup {
public:
    static void bind(engine::ClassBinder<get_item_fish_bait>& b);
};
