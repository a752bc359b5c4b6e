#pragma once
#include <string>

#include "room/bases/item_common.h"

// The reheater's memo, kept behind the letter switch.
class item_reheater_memo : public item_common {
public:
    static void bind(engine::ClassBinder<item_reheater_memo>& b);

    void InitTask(const std::string& stat) override;
};
