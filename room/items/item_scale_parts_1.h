#pragma once
#include <string>

#include "room/bases/item_common.h"

// The first scale part, kept in the toy airplane.
class item_scale_parts_1 : public item_common {
public:
    static void bind(engine::ClassBinder<item_scale_parts_1>& b);

    void InitTask(const std::string& stat) override;
};
