#pragma once
#include <string>

#include "room/bases/item_common.h"

// The fish-bone parts, taken from the restaurant's fish.
class item_fishbone_parts : public item_common {
public:
    static void bind(engine::ClassBinder<item_fishbone_parts>& b);

    void InitTask(const std::string& stat) override;
};
