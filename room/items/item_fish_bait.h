#pragma once
#include <string>

#include "room/bases/item_common.h"

// The fish bait, kept in the seaplane's case.
class item_fish_bait : public item_common {
public:
    static void bind(engine::ClassBinder<item_fish_bait>& b);

    void InitTask(const std::string& stat) override;
};
