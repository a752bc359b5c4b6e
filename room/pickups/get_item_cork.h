#pragma once
#include "room/pickups/standalone_pickup.h"

// The pickup of the cork on the table; its copy drawn on the first wall vanishes with it.
class get_item_cork : public standalone_pickup {
public:
    static void bind(engine::ClassBinder<get_item_cork>& b);

protected:
    void addCopies() override;
};
