#pragma once
#include <string>

#include "engine/reflect/class_binder.h"
#include "room/bases/w_item_use_common.h"

// The island out at sea: seen through the telescope it opens the view of
// its palm, and every later tap opens that view without the telescope.
class w_b_island : public w_item_use_common {
public:
    static void bind(engine::ClassBinder<w_b_island>& b) { b.inherit<w_item_use_common>(); }

    void InitTask(const std::string& stat) override;
    std::string TargetItemName() override { return "item_telescope"; }
    void Skip() override;
    void Select() override;
    void NotSelect() override;
    void Exception() override;
    void Dependencies() override;
};
