#pragma once
#include <string>

#include "room/bases/item_common.h"

// The screwdriver from the deck table; its copy is drawn on wall B.
class item_screwdriver : public item_common {
public:
    static void bind(engine::ClassBinder<item_screwdriver>& b);

    void InitTask(const std::string& stat) override;
};
