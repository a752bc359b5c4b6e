#pragma once
#include <string>

#include "room/bases/item_common.h"

// The iron plate laid over the letter.
class item_iron_plate2 : public item_common {
public:
    static void bind(engine::ClassBinder<item_iron_plate2>& b);

    void InitTask(const std::string& stat) override;
};
