#pragma once
#include <string>

#include "room/bases/item_common.h"

// The second scale part, kept in the unlocked wood box; the box's close-up
// is never shown again once the part is out, so no copy needs to go.
class item_scale_parts_2 : public item_common {
public:
    static void bind(engine::ClassBinder<item_scale_parts_2>& b);

    void InitTask(const std::string& stat) override;
};
