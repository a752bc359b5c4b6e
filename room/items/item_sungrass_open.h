#pragma once
#include <string>
#include <vector>

#include "room/items/standalone_item.h"

// The opened sunglasses case: its "atari" takes the sunglasses out. The
// case's lock puts it back on load while the sunglasses are still inside.
class item_sungrass_open : public standalone_item {
public:
    static void bind(engine::ClassBinder<item_sungrass_open>& b);

    void start() override;

    // Objects destroyed when the sunglasses are taken out, the case's icon
    // among them.
    std::vector<engine::Weak<engine::Node>> DeleteObjects;

protected:
    void restore(const std::string&) override {}

private:
    void onClick();
};
