#pragma once
#include <string>

#include "engine/reflect/class_binder.h"
#include "room/bases/w_item_use_common.h"

// The TV stand's locked drawer, opened with the small key. A turtle hides
// in the picture: a tap shows or hides it.
class w_e_tv_stand : public w_item_use_common {
public:
    static void bind(engine::ClassBinder<w_e_tv_stand>& b) { b.inherit<w_item_use_common>(); }

    void start() override;
    void InitTask(const std::string& stat) override;
    std::string TargetItemName() override { return "item_matna_key"; }
    void Skip() override;
    void Select() override;
    void NotSelect() override;
    void Exception() override;
    void Dependencies() override;
};
