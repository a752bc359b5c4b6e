#pragma once
#include <optional>
#include <string>
#include <vector>

#include "room/bases/w_input_box_common.h"

namespace engine {
class Image;
}

// The switch panel: eight switches set to the weather of the receipt. Opened,
// the wall object's window shows its lit view and the light on wall F starts
// blinking; on a later load the switches show the solved pattern under a
// cover that keeps them from being turned.
class w_f_swich_input_box : public w_input_box_common {
public:
    static void bind(engine::ClassBinder<w_f_swich_input_box>& b);

    void setConditions() override;
    void InitTask(const std::string& stat) override;
    void _Inputbox_setup_complete() override;
    void _Inputbox_success() override;

    static constexpr int SwitchCount = 8;

    std::vector<engine::Weak<engine::Image>> btndisps;
    std::vector<std::string> btnsprites;
    engine::Weak<engine::Node> blocker;

private:
    void showSolvedPattern();
    void lightup();

    std::optional<std::string> currentStatus;
};
