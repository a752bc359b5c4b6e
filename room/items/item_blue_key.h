#pragma once
#include <string>
#include <vector>

#include "room/items/standalone_item.h"

// The blue door key, kept in the fish-bone table once it opens.
class item_blue_key : public standalone_item {
public:
    static void bind(engine::ClassBinder<item_blue_key>& b);

    // Its copies in the room, destroyed when it is restored.
    std::vector<engine::Weak<engine::Node>> Delobjctes;

protected:
    void restore(const std::string& stat) override;
};
