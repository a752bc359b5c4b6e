#pragma once
#include "room/bases/get_item_common.h"

// The second scale part lies in the opened wood box: taking it uses the
// wood box up, so the box's icon leaves the inventory first.
class get_item_scale_parts_2 : public get_item_common {
public:
    static void bind(engine::ClassBinder<get_item_scale_parts_2>& b);

    void OptionalTask() override;

private:
    engine::Weak<engine::Node> box_item;
};
