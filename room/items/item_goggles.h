#pragma once
#include <string>

#include "room/items/standalone_item.h"

// The goggles from the deck table; their copy is drawn on the second wall.
class item_goggles : public standalone_item {
public:
    static void bind(engine::ClassBinder<item_goggles>& b);

protected:
    void restore(const std::string& stat) override;
};
