#pragma once
#include <string>

#include "room/items/standalone_item.h"

// The cork from the side table; its copy is drawn on the first wall.
class item_cork : public standalone_item {
public:
    static void bind(engine::ClassBinder<item_cork>& b);

protected:
    void restore(const std::string& stat) override;
};
