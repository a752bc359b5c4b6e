#pragma once
#include <string>

#include "room/items/standalone_item.h"

// The cloth from the reclining chair.
class item_cloth : public standalone_item {
public:
    static void bind(engine::ClassBinder<item_cloth>& b);

protected:
    void restore(const std::string& stat) override;
};
