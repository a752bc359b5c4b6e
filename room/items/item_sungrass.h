#pragma once
#include <string>
#include <vector>

#include "room/items/standalone_item.h"

// The sunglasses, taken out of the opened case. They stay carried after
// their use on the plane's body, until the toy airplane opens.
class item_sungrass : public standalone_item {
public:
    static void bind(engine::ClassBinder<item_sungrass>& b);

    // Objects destroyed when the sunglasses are restored; given by the scene.
    std::vector<engine::Weak<engine::Node>> DeleteObjects;

protected:
    void restore(const std::string& stat) override;
};
