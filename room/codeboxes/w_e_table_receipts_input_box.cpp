/*
 * Sets up a four-symbol lock and swaps the window's view when it is solved. Success and the
 * restore path share replaceWinObj; sound, state and window changes happen in success alone.
 */
#include "room/codeboxes/w_e_table_receipts_input_box.h"

#include "game/flow/main_controller.h"
#include "game/ui/upwin_controller.h"
#include "room/codeboxes/code_box_steps.h"

void w_e_table_receipts_input_box::bind(engine::ClassBinder<w_e_table_receipts_input_box>& b) {
    b.inherit<w_input_box_common>();
}

void w_e_table_receipts_input_box::setConditions() { conditions.emplace_back("none", ""); }

void w_e_table_receipts_input_box::_Inputbox_setup_complete() {
    auto* input = node().get_component<InputBox>();
    if (!input) return;
    code_box::writeAnswer(*input, {3, 0, 5, 1});
    code_box::requestSymbols(*input, code_box::numberedKeys("up_st_12_btn_", 1, 6, 2), type_name());
}

void w_e_table_receipts_input_box::_Inputbox_success() {
    const bool onTop = code_box::windowOnTop(upwinController.get(), node());
    MainController::PlaySE_mokuzai_open();
    setState("OPEN");
    // Swapped before the pop, so the new view is in place by the time this window closes.
    replaceWinObj();
    if (onTop) upwinController->pop();
    if (!onTop && upwinController) upwinController->reshowTop();
}

void w_e_table_receipts_input_box::InitTask(const std::string& stat) {
    // Any other state leaves the closed view in place.
    if (stat == "OPEN") replaceWinObj();
}
