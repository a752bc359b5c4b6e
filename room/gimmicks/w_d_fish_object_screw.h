#pragma once
#include <string>

#include "engine/reflect/class_binder.h"
#include "room/bases/w_item_use_common.h"

// The fish ornament's screw, once its code box has opened: the screwdriver
// takes it out and the fish comes off the wall, with the fish-bone parts
// behind it.
class w_d_fish_object_screw : public w_item_use_common {
public:
    static void bind(engine::ClassBinder<w_d_fish_object_screw>& b) { b.inherit<w_item_use_common>(); }

    void start() override;
    void InitTask(const std::string& stat) override;
    std::string TargetItemName() override { return "item_screwdriver"; }
    void Skip() override;
    void Select() override;
    void NotSelect() override;
    void Exception() override;
    void Dependencies() override;
};
