#pragma once
#include <string>

#include "room/items/standalone_item.h"

// The locked wood box from the desk; its close-up opens the drum lock.
class item_wood_box : public standalone_item {
public:
    static void bind(engine::ClassBinder<item_wood_box>& b);

    void start() override;

protected:
    void restore(const std::string& stat) override;

private:
    void onClick();
};
