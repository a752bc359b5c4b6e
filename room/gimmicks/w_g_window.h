#pragma once
#include <string>

#include "engine/reflect/class_binder.h"
#include "room/bases/w_item_use_common.h"

// The window's blind: the blind key lets it down, on the wall too, and the
// window then shows the marks on the blind.
class w_g_window : public w_item_use_common {
public:
    static void bind(engine::ClassBinder<w_g_window>& b) { b.inherit<w_item_use_common>(); }

    void InitTask(const std::string& stat) override;
    std::string TargetItemName() override { return "item_blind_key"; }
    void Skip() override;
    void Select() override;
    void NotSelect() override;
    void Exception() override;
    void Dependencies() override;
};
