#pragma once
#include <string>

#include "engine/reflect/class_binder.h"
#include "room/bases/w_item_use_common.h"

// The oily deck floor: wiped with the cloth it comes clean, and the oil
// stain on the wall goes with it. The clean floor shows the case's marks.
class w_b_floor : public w_item_use_common {
public:
    static void bind(engine::ClassBinder<w_b_floor>& b) { b.inherit<w_item_use_common>(); }

    void InitTask(const std::string& stat) override;
    std::string TargetItemName() override { return "item_cloth"; }
    void Skip() override;
    void Select() override;
    void NotSelect() override;
    void Exception() override;
    void Dependencies() override;
};
