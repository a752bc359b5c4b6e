/*
 * Runs the bag's three-digit lock, from filling its InputBox to swapping the closed bag for the
 * open one. Success writes two rows, collects the note PC's inventory icons, swaps the view and
 * closes the window if it is on top. A load with "OPEN" repeats the swap and the disposal.
 * Delobjctes is shared by these steps: it is added to first and handed to dispose() last.
 */
#include "room/codeboxes/w_c_bag_input_box.h"

#include "game/data/query_manager.h"
#include "game/ui/item_controller.h"
#include "game/ui/upwin_controller.h"
#include "room/bases/deferred_hand_over.h"
#include "room/bases/slot_icons.h"
#include "room/bases/view_swap.h"
#include "room/codeboxes/code_box_steps.h"

void w_c_bag_input_box::bind(engine::ClassBinder<w_c_bag_input_box>& b) {
    b.inject("itemController", &w_c_bag_input_box::itemController)
        .inject("QueryManager", &w_c_bag_input_box::queryManager, "queryManager")
        .inject("upwinController", &w_c_bag_input_box::upwinController)
        .field("Delobjctes", &w_c_bag_input_box::Delobjctes)
        .field("w_c_bag_open", &w_c_bag_input_box::w_c_bag_open)
        .method("_Inputbox_setup_complete", &w_c_bag_input_box::_Inputbox_setup_complete)
        .method("getConditions", &w_c_bag_input_box::getConditions)
        .method("_Inputbox_success", &w_c_bag_input_box::_Inputbox_success)
        .method("Init", &w_c_bag_input_box::InitByName);
}

void w_c_bag_input_box::_Inputbox_setup_complete() {
    auto* input = node().get_component<InputBox>();
    if (!input) return;
    // Three digits only; writeAnswer leaves the entries after them untouched.
    code_box::writeAnswer(*input, {5, 2, 9});
    // The entry depends on another lock: the row "c_note_pc_input_box" has to read "OPEN". It must
    // be in the list before getConditions() passes the list on.
    conditions.emplace_back("c_note_pc_input_box", "OPEN");
    getConditions();
    code_box::requestSymbols(*input, code_box::numberedKeys("up_st_04_no_", 0, 10), type_name());
    input->se_type = InputBox::SE_TYPE::PANEL;
}

void w_c_bag_input_box::getConditions() {
    if (auto* input = node().get_component<InputBox>()) input->getConditions(conditions);
}

void w_c_bag_input_box::_Inputbox_success() {
    // Ends before any change, so the bag cannot look open while its row still says otherwise.
    if (!queryManager) return code_box::logMissing(type_name(), "queryManager");
    // Must come before pop(). It is also the null check for the upwinController->pop() below.
    const bool onTop = code_box::windowOnTop(upwinController.get(), node());
    code_box::announceSuccess(node().name(), true);
    queryManager->UpdObjectData("c_bag_input_box", "OPEN");
    // The note PC is used up by this success, so its row changes together with the bag's.
    queryManager->UpdObjectData("item_note_pc", "USED");
    // Icons are added before dispose(), which takes the whole list; added later they would miss
    // that call.
    if (itemController)
        for (engine::Node* icon : slotIcons(*itemController, "item_note_pc")) Delobjctes.push_back(icon);
    replaceEntrance("w_c_bag", "w_c_bag_close", w_c_bag_open.get());
    if (onTop) upwinController->pop();
    dispose();
    if (!onTop && upwinController) upwinController->reshowTop();
}

void w_c_bag_input_box::InitByName(const engine::Value& stat) { Init(statArgument(stat)); }

void w_c_bag_input_box::Init(const std::optional<std::string>& stat) {
    if (!stat) return;
    engine::Weak<w_c_bag_input_box> self(this);
    handOverWhenReady({upwinController, itemController}, [self, stat = *stat] {
        if (self) self->restore(stat);
    });
}

// No icons are collected and no rows written here, since both belong to the moment of success.
void w_c_bag_input_box::restore(const std::string& stat) {
    if (stat != "OPEN") return;
    // The swap works on Delobjctes too, so it precedes dispose() here as it does in the success.
    replaceEntrance("w_c_bag", "w_c_bag_close", w_c_bag_open.get());
    dispose();
}

void w_c_bag_input_box::dispose() { view_swap::dispose(Delobjctes); }

void w_c_bag_input_box::replaceEntrance(const std::string& src, const std::string& dst, engine::Node* renameObject) {
    view_swap::replace(Delobjctes, src, dst, renameObject);
}
