#pragma once
#include <string>

#include "room/bases/w_input_box_common.h"

// The fish ornament's three fins, turned in 45-degree steps; it takes entries
// once both scale parts are in. Solved, the fins lock, the lower part slides
// away and the window reopens on the screw. Taps are held off while the part
// slides, so that no window is opened or closed under the move.
class w_d_fish_object_input_box : public w_input_box_common {
public:
    static void bind(engine::ClassBinder<w_d_fish_object_input_box>& b);

    void setConditions() override;
    void InitTask(const std::string& stat) override;
    void _Inputbox_setup_complete() override;
    void _Inputbox_success() override;
    void on_destroy() override;

    static constexpr float SlideDistance = 400;
    static constexpr double SlideSeconds = 0.5;

private:
    void checkFishObject(const std::string& sufix);
    void lockParts();
    void slide(engine::Node& part);
    void onSlid();
    void holdInput(bool hold);

    engine::Weak<engine::Node> DenyScreen;
    engine::Weak<engine::Node> slidingPart;
    bool holdingInput = false;
};
