#pragma once
#include <string>

#include "room/bases/item_common.h"

// The key of the TV stand, kept in the wine cellar.
class item_matna_key : public item_common {
public:
    static void bind(engine::ClassBinder<item_matna_key>& b);

    void InitTask(const std::string& stat) override;
};
