#pragma once
#include <string>

#include "room/bases/item_common.h"

// The telescope, kept in the bag.
class item_telescope : public item_common {
public:
    static void bind(engine::ClassBinder<item_telescope>& b);

    void InitTask(const std::string& stat) override;
};
