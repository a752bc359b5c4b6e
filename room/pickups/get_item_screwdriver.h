#pragma once
#include "room/pickups/standalone_pickup.h"

// The pickup of the screwdriver on the table; its copy drawn on wall B vanishes with it.
class get_item_screwdriver : public standalone_pickup {
public:
    static void bind(engine::ClassBinder<get_item_screwdriver>& b);

protected:
    void addCopies() override;
};
