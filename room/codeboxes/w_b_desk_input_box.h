#pragma once
#include <string>

#include "room/bases/w_input_box_common.h"

// The desk's four-symbol lock; it takes entries only once the telescope has
// been used. Opened, the desk window shows the open drawer.
class w_b_desk_input_box : public w_input_box_common {
public:
    static void bind(engine::ClassBinder<w_b_desk_input_box>& b);

    void setConditions() override;
    void InitTask(const std::string& stat) override;
    void _Inputbox_setup_complete() override;
    void _Inputbox_success() override;
};
