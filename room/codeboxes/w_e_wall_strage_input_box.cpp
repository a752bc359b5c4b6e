/*
 * Gives the window's InputBox its answer, symbols and preconditions, and reacts when the correct
 * entry is reported back. Success stores the state and then calls InitTask itself, so opening in
 * play and restoring an "OPEN" state use the same swap.
 */
#include "room/codeboxes/w_e_wall_strage_input_box.h"

#include "game/flow/sound_manager.h"
#include "game/ui/upwin_controller.h"
#include "room/codeboxes/code_box_steps.h"

void w_e_wall_strage_input_box::bind(engine::ClassBinder<w_e_wall_strage_input_box>& b) {
    b.inherit<w_input_box_common>();
}

void w_e_wall_strage_input_box::setConditions() {
    conditions.emplace_back("g_bathtub", "g_bathtub_2");
    conditions.emplace_back("f_swich_input_box", "OPEN");
    conditions.emplace_back("g_window", "g_blind_2");
}

void w_e_wall_strage_input_box::_Inputbox_setup_complete() {
    auto* input = node().get_component<InputBox>();
    if (!input) return;
    code_box::writeAnswer(*input, {4, 1, 6, 0, 3});
    code_box::requestSymbols(*input, code_box::numberedKeys("mark_st_14_", 0, 7, 2), type_name());
}

void w_e_wall_strage_input_box::_Inputbox_success() {
    // Read before the window is swapped or closed, so both tests below use one answer: a window on
    // top is closed, otherwise whichever window is on top is shown again.
    const bool onTop = code_box::windowOnTop(upwinController.get(), node());
    SoundManager::Instance()->playSE("kinko_open");
    setState("OPEN");
    InitTask("OPEN");
    if (onTop) upwinController->pop();
    if (!onTop && upwinController) upwinController->reshowTop();
}

void w_e_wall_strage_input_box::InitTask(const std::string& stat) {
    if (stat == "OPEN") replaceObj("w_e_wall_strage", "w_e_wall_strage_close", w_open.get());
}
