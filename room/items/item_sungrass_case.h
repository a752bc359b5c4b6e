#pragma once
#include <string>
#include <vector>

#include "room/items/standalone_item.h"

// The closed sunglasses case from the bag; its close-up opens the colour lock.
class item_sungrass_case : public standalone_item {
public:
    static void bind(engine::ClassBinder<item_sungrass_case>& b);

    void start() override;

    // Its copies in the room, destroyed when it is restored.
    std::vector<engine::Weak<engine::Node>> DeleteObjects;

protected:
    void restore(const std::string& stat) override;

private:
    void onClick();
};
