/*
 * Supplies the desk lock's answer, symbols and precondition to w_input_box_common, and swaps the
 * desk's view on success or when "OPEN" is restored. Both routes call replaceWinObj() before
 * dispose().
 */
#include "room/codeboxes/w_b_desk_input_box.h"

#include "game/flow/main_controller.h"
#include "game/ui/upwin_controller.h"
#include "room/codeboxes/code_box_steps.h"

void w_b_desk_input_box::bind(engine::ClassBinder<w_b_desk_input_box>& b) { b.inherit<w_input_box_common>(); }

void w_b_desk_input_box::setConditions() { conditions.emplace_back("item_telescope", "USED"); }

void w_b_desk_input_box::_Inputbox_setup_complete() {
    auto* input = node().get_component<InputBox>();
    if (!input) return;
    code_box::writeAnswer(*input, {2, 0, 4, 1});
    // Keys "up_st_07_btn_01" to "up_st_07_btn_05" fill slots 0 to 4.
    code_box::requestSymbols(*input, code_box::numberedKeys("up_st_07_btn_", 1, 5, 2), type_name());
}

void w_b_desk_input_box::_Inputbox_success() {
    // Asked before pop(); true also means upwinController is not null.
    const bool onTop = code_box::windowOnTop(upwinController.get(), node());
    setState("OPEN");
    MainController::PlaySE_mokuzai_open();
    replaceWinObj();
    if (onTop) upwinController->pop();
    dispose();
    if (!onTop && upwinController) upwinController->reshowTop();
}

void w_b_desk_input_box::InitTask(const std::string& stat) {
    if (stat != "OPEN") return;
    replaceWinObj();
    dispose();
}
