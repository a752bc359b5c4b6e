#pragma once
#include "room/pickups/standalone_pickup.h"

// The pickup of the cloth on the reclining chair.
class get_item_cloth : public standalone_pickup {
public:
    static void bind(engine::ClassBinder<get_item_cloth>& b);
};
