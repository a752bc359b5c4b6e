#pragma once
#include <string>

#include "room/bases/w_input_box_common.h"

// The reheater panel: four buttons pressed in the order of the memo, which
// must be carried and is used up when the panel unlocks. Opened, its own
// window name shows the unlocked panel with the fill button.
class w_g_reheater_input_box : public w_input_box_common {
public:
    static void bind(engine::ClassBinder<w_g_reheater_input_box>& b);

    void setConditions() override;
    void InitTask(const std::string& stat) override;
    void _Inputbox_setup_complete() override;
    void _Inputbox_success() override;
};
