#pragma once
#include "room/pickups/standalone_pickup.h"

// The pickup of the wood box in the desk drawer.
class get_item_wood_box : public standalone_pickup {
public:
    static void bind(engine::ClassBinder<get_item_wood_box>& b);
};
