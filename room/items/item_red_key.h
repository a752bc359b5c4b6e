#pragma once
#include <string>
#include <vector>

#include "room/items/standalone_item.h"

// The red door key, kept in the shell.
class item_red_key : public standalone_item {
public:
    static void bind(engine::ClassBinder<item_red_key>& b);

    // Its copies in the room, destroyed when it is restored.
    std::vector<engine::Weak<engine::Node>> Delobjctes;

protected:
    void restore(const std::string& stat) override;
};
