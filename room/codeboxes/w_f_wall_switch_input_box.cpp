/*
 * Sets up a four-letter entry without preconditions and, once solved, replaces the locked panel
 * with the open one under the same window name. InitTask holds the swap for both play and load.
 */
#include "room/codeboxes/w_f_wall_switch_input_box.h"

#include "game/flow/main_controller.h"
#include "game/ui/upwin_controller.h"
#include "room/codeboxes/code_box_steps.h"

void w_f_wall_switch_input_box::bind(engine::ClassBinder<w_f_wall_switch_input_box>& b) {
    b.inherit<w_input_box_common>();
}

void w_f_wall_switch_input_box::setConditions() { conditions.emplace_back("none", ""); }

void w_f_wall_switch_input_box::_Inputbox_setup_complete() {
    auto* input = node().get_component<InputBox>();
    if (!input) return;
    // Each value is a position in the letter list below, counted from 0: 1, 5, 0, 7 give b, o, a,
    // t. Adding or reordering letters there changes the word.
    code_box::writeAnswer(*input, {1, 5, 0, 7});
    std::vector<std::string> keys;
    for (const char* letter : {"a", "b", "e", "j", "l", "o", "r", "t"})
        keys.push_back(std::string("up_st_13_btn_") + letter);
    code_box::requestSymbols(*input, keys, type_name());
}

void w_f_wall_switch_input_box::_Inputbox_success() {
    const bool onTop = code_box::windowOnTop(upwinController.get(), node());
    setState("OPEN");
    MainController::PlaySE_mokuzai_open();
    // Close, swap, reopen: the pushed name is this box's own, so pushing before InitTask would
    // bring back the locked panel.
    if (onTop) upwinController->pop();
    InitTask("OPEN");
    if (onTop) upwinController->push("w_f_wall_switch_input_box");
    if (!onTop && upwinController) upwinController->reshowTop();
}

void w_f_wall_switch_input_box::InitTask(const std::string& stat) {
    if (stat == "OPEN") replaceObj("w_f_wall_switch_input_box", "w_f_wall_switch_input_box_close", w_open.get());
}
