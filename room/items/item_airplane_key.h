#pragma once
#include <string>

#include "room/bases/item_common.h"

// The seaplane's key, handed out by the key case's lock.
class item_airplane_key : public item_common {
public:
    static void bind(engine::ClassBinder<item_airplane_key>& b);

    void InitTask(const std::string& stat) override;
};
