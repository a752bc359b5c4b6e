/*
 * Runs the fish bone lock, whose success opens a box on the table in another window. Setup fills
 * the InputBox with answer, precondition and symbols. Success records its own state and the
 * table's, changes the table's view through the window container, and then closes this window if
 * it is on top. Unlike the success, Init changes no view.
 */
#include "room/codeboxes/w_c_fish_born_input_box.h"

#include "engine/core/log.h"
#include "game/data/query_manager.h"
#include "game/ui/item_controller.h"
#include "game/ui/upwin_controller.h"
#include "room/bases/deferred_hand_over.h"
#include "room/codeboxes/code_box_steps.h"

void w_c_fish_born_input_box::bind(engine::ClassBinder<w_c_fish_born_input_box>& b) {
    b.inject("itemController", &w_c_fish_born_input_box::itemController)
        .inject("QueryManager", &w_c_fish_born_input_box::queryManager, "queryManager")
        .inject("upwinController", &w_c_fish_born_input_box::upwinController)
        .method("_Inputbox_setup_complete", &w_c_fish_born_input_box::_Inputbox_setup_complete)
        .method("getConditions", &w_c_fish_born_input_box::getConditions)
        .method("_Inputbox_success", &w_c_fish_born_input_box::_Inputbox_success)
        .method("Init", &w_c_fish_born_input_box::InitByName);
}

void w_c_fish_born_input_box::_Inputbox_setup_complete() {
    auto* input = node().get_component<InputBox>();
    if (!input) return;
    code_box::writeAnswer(*input, {1, 3, 0, 2});
    conditions.emplace_back("none", "");
    getConditions();
    // Numbering starts at 1 while slots start at 0: "up_st_10_light_1" goes to slot 0 and
    // "up_st_10_light_4" to slot 3.
    code_box::requestSymbols(*input, code_box::numberedKeys("up_st_10_light_", 1, 4), type_name());
    input->se_type = InputBox::SE_TYPE::PANEL;
}

void w_c_fish_born_input_box::getConditions() {
    if (auto* input = node().get_component<InputBox>()) input->getConditions(conditions);
}

void w_c_fish_born_input_box::_Inputbox_success() {
    // Without the query manager neither row could be written, so the table is left shut as well.
    if (!queryManager) return code_box::logMissing(type_name(), "queryManager");
    const bool onTop = code_box::windowOnTop(upwinController.get(), node());
    // False leaves out the box-open sound; the log lines are still written.
    code_box::announceSuccess(node().name(), false);
    queryManager->UpdObjectData("c_fish_born_input_box", "OPEN");
    // The second row belongs to the table. It has to be written along with the lock's own, because
    // the table restores its opened box itself and this class does not.
    queryManager->UpdObjectData("c_table", "box2_open");
    openTable();
    if (onTop) upwinController->pop();
    if (!onTop && upwinController) upwinController->reshowTop();
}

// Finds the table by name inside "WinC" on each call. If the controller, the container or the
// table is missing, it logs an error and changes no view, though both rows are already written by
// then.
void w_c_fish_born_input_box::openTable() {
    engine::Node* container = upwinController ? upwinController->member("WinC") : nullptr;
    engine::Node* table = container ? container->find_child("w_c_table") : nullptr;
    if (!table) {
        engine::log_error(type_name() + ": （例外）the window \"w_c_table\" is not in WinC");
        return;
    }
    // The tap area and the opened view are looked up separately, so one missing child does not
    // stop the other from changing.
    if (engine::Node* atari = table->find_child("c_table_atari")) atari->set_active(false);
    if (engine::Node* open = table->find_child("c_table_open")) open->set_active(true);
}

void w_c_fish_born_input_box::InitByName(const engine::Value& stat) { Init(statArgument(stat)); }

// The opened table box is the table's own gimmick's to restore; the hand-over
// only waits for the room as every box's does.
void w_c_fish_born_input_box::Init(const std::optional<std::string>& stat) {
    if (!stat) return;
    // The callback is empty on purpose and captures nothing, so it needs no weak reference to this
    // component.
    handOverWhenReady({upwinController, itemController}, [] {});
}
