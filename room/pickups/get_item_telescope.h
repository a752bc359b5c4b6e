#pragma once
#include "room/pickups/standalone_pickup.h"

// The pickup of the telescope in the bag.
class get_item_telescope : public standalone_pickup {
public:
    static void bind(engine::ClassBinder<get_item_telescope>& b);
};
