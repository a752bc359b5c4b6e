#pragma once
#include <string>

#include "room/bases/w_input_box_common.h"

// The wall safe's five-mark keypad. It takes entries only once the bath is
// full, the switch panel is open and the blind is down, the three places
// that show its marks.
class w_e_wall_strage_input_box : public w_input_box_common {
public:
    static void bind(engine::ClassBinder<w_e_wall_strage_input_box>& b);

    void setConditions() override;
    void InitTask(const std::string& stat) override;
    void _Inputbox_setup_complete() override;
    void _Inputbox_success() override;
};
