#pragma once
#include "room/pickups/standalone_pickup.h"

// The pickup of the sunglasses case in the bag.
class get_item_sungrass_case : public standalone_pickup {
public:
    static void bind(engine::ClassBinder<get_item_sungrass_case>& b);
};
