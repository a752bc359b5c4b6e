/*
 * Sets up and answers a four-digit code window. Setup gives the node's InputBox its answer,
 * condition and key symbols, and a correct entry records the state, renames the views and opens
 * the unlocked one. A saved state arrives through InitByName and Init, which put off restore until
 * the controllers are ready; restore repeats just the view change and touches neither the record
 * nor the window stack.
 */
#include "room/codeboxes/w_c_note_pc_input_box.h"

#include "game/data/query_manager.h"
#include "game/ui/item_controller.h"
#include "game/ui/upwin_controller.h"
#include "room/bases/deferred_hand_over.h"
#include "room/bases/view_swap.h"
#include "room/codeboxes/code_box_steps.h"

void w_c_note_pc_input_box::bind(engine::ClassBinder<w_c_note_pc_input_box>& b) {
    b.inject("itemController", &w_c_note_pc_input_box::itemController)
        .inject("QueryManager", &w_c_note_pc_input_box::queryManager, "queryManager")
        .inject("upwinController", &w_c_note_pc_input_box::upwinController)
        .field("DeleteObjects", &w_c_note_pc_input_box::DeleteObjects)
        .field("w_c_note_pc", &w_c_note_pc_input_box::w_c_note_pc)
        .method("_Inputbox_setup_complete", &w_c_note_pc_input_box::_Inputbox_setup_complete)
        .method("getConditions", &w_c_note_pc_input_box::getConditions)
        .method("_Inputbox_success", &w_c_note_pc_input_box::_Inputbox_success)
        .method("Init", &w_c_note_pc_input_box::InitByName);
}

void w_c_note_pc_input_box::_Inputbox_setup_complete() {
    auto* input = node().get_component<InputBox>();
    if (!input) return;
    code_box::writeAnswer(*input, {0, 7, 2, 4});
    conditions.emplace_back("none", "");
    getConditions();
    code_box::requestSymbols(*input, code_box::numberedKeys("up_st_04_no_", 0, 10), type_name());
    input->se_type = InputBox::SE_TYPE::UI;
}

void w_c_note_pc_input_box::getConditions() {
    if (auto* input = node().get_component<InputBox>()) input->getConditions(conditions);
}

void w_c_note_pc_input_box::_Inputbox_success() {
    // Checked before anything changes, so a missing queryManager leaves the state, the views and
    // the window stack as they were.
    if (!queryManager) return code_box::logMissing(type_name(), "queryManager");
    // Read once, before the pop below alters what is on top. The pop and push dereference
    // upwinController on the strength of this flag alone.
    const bool onTop = code_box::windowOnTop(upwinController.get(), node());
    code_box::announceSuccess(node().name(), false);
    queryManager->UpdObjectData("c_note_pc_input_box", "OPEN");
    if (onTop) upwinController->pop();
    // The rename has to come before the push: the push asks for the window by name, and by then
    // that name must belong to the unlocked screen.
    replaceEntrance("w_c_note_pc_input_box", "w_c_note_pc_lock", w_c_note_pc.get());
    if (onTop) upwinController->push("w_c_note_pc_input_box", "", true, "", std::string("C"));
    dispose();
    if (!onTop && upwinController) upwinController->reshowTop();
}

void w_c_note_pc_input_box::InitByName(const engine::Value& stat) { Init(statArgument(stat)); }

// "USED" is never waited for: a hand-over of it that finds the room not
// ready ends there.
void w_c_note_pc_input_box::Init(const std::optional<std::string>& stat) {
    if (!stat) return;
    // The callback may run after this box is gone, so it holds a weak reference and does nothing
    // in that case.
    engine::Weak<w_c_note_pc_input_box> self(this);
    handOverWhenReady(
        {upwinController, itemController},
        [self, stat = *stat] {
            if (self) self->restore(stat);
        },
        *stat == "USED");
}

void w_c_note_pc_input_box::restore(const std::string& stat) {
    if (stat != "OPEN") return;
    replaceEntrance("w_c_note_pc_input_box", "w_c_note_pc_lock", w_c_note_pc.get());
    dispose();
}

void w_c_note_pc_input_box::dispose() { view_swap::dispose(DeleteObjects); }

void w_c_note_pc_input_box::replaceEntrance(const std::string& src, const std::string& dst,
                                            engine::Node* renameObject) {
    view_swap::replace(DeleteObjects, src, dst, renameObject);
}
