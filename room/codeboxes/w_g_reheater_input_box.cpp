/*
 * Checks a button order that can be entered only with the memo, then uses up the memo and reopens
 * the window unlocked. InitTask does the swap and the dispose for both a fresh success and a
 * restored "OPEN" state.
 */
#include "room/codeboxes/w_g_reheater_input_box.h"

#include "game/data/query_manager.h"
#include "game/flow/main_controller.h"
#include "game/ui/item_controller.h"
#include "game/ui/upwin_controller.h"
#include "room/bases/slot_icons.h"
#include "room/codeboxes/code_box_steps.h"

void w_g_reheater_input_box::bind(engine::ClassBinder<w_g_reheater_input_box>& b) { b.inherit<w_input_box_common>(); }

void w_g_reheater_input_box::setConditions() { conditions.emplace_back("item_reheater_memo", "AVAILABLE"); }

// Each value is the button's place in the press order: TIMER, POWER, START,
// TEMP are inputs 3, 1, 4 and 2.
void w_g_reheater_input_box::_Inputbox_setup_complete() {
    if (auto* input = node().get_component<InputBox>()) code_box::writeAnswer(*input, {1, 3, 0, 2});
}

void w_g_reheater_input_box::_Inputbox_success() {
    const bool onTop = code_box::windowOnTop(upwinController.get(), node());
    setState("OPEN");
    MainController::PlaySE_mokuzai_btn();
    // Written outside the icon loop, so the memo's stored state becomes "USED" even if no slot
    // shows its icon.
    if (queryManager) queryManager->UpdObjectData("item_reheater_memo", "USED");
    if (itemController)
        for (engine::Node* icon : slotIcons(*itemController, "item_reheater_memo")) itemController->ItemUsed(icon);
    // The old window is closed before InitTask swaps and disposes of this box, and the shared name
    // is pushed only afterwards, when it stands for the unlocked panel.
    if (onTop) upwinController->pop();
    InitTask("OPEN");
    if (onTop) upwinController->push("w_g_reheater_input_box");
    if (!onTop && upwinController) upwinController->reshowTop();
}

void w_g_reheater_input_box::InitTask(const std::string& stat) {
    if (stat != "OPEN") return;
    replaceObj("w_g_reheater_input_box", "w_g_reheater_input_box_close", w_open.get());
    dispose();
}
