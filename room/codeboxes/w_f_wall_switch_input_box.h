#pragma once
#include <string>

#include "room/bases/w_input_box_common.h"

// The letter switch: four letters spell the word the spotlight shows. Opened,
// its own window name shows the open panel with the reheater memo.
class w_f_wall_switch_input_box : public w_input_box_common {
public:
    static void bind(engine::ClassBinder<w_f_wall_switch_input_box>& b);

    void setConditions() override;
    void InitTask(const std::string& stat) override;
    void _Inputbox_setup_complete() override;
    void _Inputbox_success() override;
};
