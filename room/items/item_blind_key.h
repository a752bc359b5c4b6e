#pragma once
#include <string>

#include "room/bases/item_common.h"

// The key of the window blind, kept in the receipt table.
class item_blind_key : public item_common {
public:
    static void bind(engine::ClassBinder<item_blind_key>& b);

    void InitTask(const std::string& stat) override;
};
