#pragma once
#include <string>

#include "room/bases/item_common.h"

// The key case from the TV stand; its close-up opens the key case's lock.
class item_keycase : public item_common {
public:
    static void bind(engine::ClassBinder<item_keycase>& b);

    void start() override;
    void InitTask(const std::string& stat) override;

private:
    void onClick();
};
