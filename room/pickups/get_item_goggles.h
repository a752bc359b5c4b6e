#pragma once
#include "room/pickups/standalone_pickup.h"

// The pickup of the goggles on the table; its copy drawn on the second wall vanishes with it.
class get_item_goggles : public standalone_pickup {
public:
    static void bind(engine::ClassBinder<get_item_goggles>& b);

protected:
    void addCopies() override;
};
