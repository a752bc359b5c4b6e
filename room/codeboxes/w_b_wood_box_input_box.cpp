/*
 * Runs a lock with its own buttons and drums instead of an InputBox. A press advances one value in
 * Locknums, moves that drum and calls KeyCheck, which starts a timer if the combination is right;
 * update() runs the timer and calls the success when it is due. The success records "OPEN", closes
 * the window and renames the inventory close-up. On load, InitTask redoes the rename or puts the
 * box back into the inventory.
 */
#include "room/codeboxes/code_box_steps.h"
#include "room/codeboxes/w_b_wood_box_input_box.h"

#include "engine/core/log.h"
#include "engine/tween/tweens.h"
#include "game/data/query_manager.h"
#include "game/flow/main_controller.h"
#include "game/ui/item_controller.h"
#include "game/ui/upitem_controller.h"
#include "game/ui/upwin_controller.h"
#include "room/bases/deferred_hand_over.h"
#include "room/bases/view_swap.h"
#include "room/codeboxes/lock_steps.h"

void w_b_wood_box_input_box::bind(engine::ClassBinder<w_b_wood_box_input_box>& b) {
    b.inject("itemController", &w_b_wood_box_input_box::itemController)
        .inject("QueryManager", &w_b_wood_box_input_box::queryManager, "queryManager")
        .inject("upwinController", &w_b_wood_box_input_box::upwinController)
        .inject("upitemController", &w_b_wood_box_input_box::upitemController)
        .field("isClearconditions", &w_b_wood_box_input_box::isClearconditions)
        .field("Delobjctes", &w_b_wood_box_input_box::Delobjctes)
        .method("Init", &w_b_wood_box_input_box::InitByName)
        .method("getConditions", &w_b_wood_box_input_box::getConditions)
        .method("_Inputbox_success", &w_b_wood_box_input_box::_Inputbox_success)
        .method("LockNo1", &w_b_wood_box_input_box::LockNo1)
        .method("LockNo2", &w_b_wood_box_input_box::LockNo2)
        .method("LockNo3", &w_b_wood_box_input_box::LockNo3)
        .method("LockNo4", &w_b_wood_box_input_box::LockNo4);
}

void w_b_wood_box_input_box::start() {
    // Gives four entries even when a button is missing, so the bounds check in press() depends on
    // start() having run and not on which buttons exist.
    inputbtns = lock_steps::wireButtons(*this, 4, &w_b_wood_box_input_box::press);
    engine::Node* mask = node().find_child("mask");
    engine::Weak<engine::Node>* drums[] = {&input_disp1, &input_disp2, &input_disp3, &input_disp4};
    // Without "mask" the drum pointers stay null: presses still count, but nothing moves.
    for (int k = 0; k < 4; ++k) *drums[k] = mask ? mask->find_child("input_disp" + std::to_string(k + 1)) : nullptr;
    // The "none" pair meets the precondition at once, so isClearconditions is true from here on.
    conditions.emplace_back("none", "");
    getConditionsWithDict(conditions);
}

void w_b_wood_box_input_box::update() {
    // successDue stops the timer when it reports true, so one right entry gives one success.
    if (lock_steps::successDue(addTime, isadtime)) _Inputbox_success();
}

void w_b_wood_box_input_box::press(int drum) {
    // The buttons are wired at start: a call by name before it does nothing.
    if (drum < 1 || static_cast<size_t>(drum) > inputbtns.size()) return;
    int& value = Locknums[static_cast<size_t>(drum - 1)];
    value += 1;
    // The height is picked before the value wraps. From 2 a press gives 3 and potisions[2], 93;
    // from 3 it gives 4, which takes potisions[3], -90, and is then stored as 0.
    const float height = value < 4 ? potisions[static_cast<size_t>(value - 1)] : potisions[3];
    if (value >= 4) value = 0;
    engine::Weak<engine::Node>* drums[] = {&input_disp1, &input_disp2, &input_disp3, &input_disp4};
    if (engine::Node* disp = drums[drum - 1]->get()) engine::tween::move_anchored_y(*disp, height, 0.5);
    // Comes after the wrap, so Locknums holds values from 0 to 3 when it is compared with Answer.
    KeyCheck();
}

void w_b_wood_box_input_box::KeyCheck() {
    // Every press cancels a running timer, so turning a drum past its right value within the
    // second prevents the opening. From all zeros the answer takes 3, 1, 0 and 2 presses.
    addTime = 0;
    isadtime = false;
    lock_steps::logValues({Locknums.begin(), Locknums.end()});
    MainController::PlaySE_panel_btn();
    if (isClearconditions && Locknums == Answer) isadtime = true;
}

void w_b_wood_box_input_box::getConditions() { getConditionsWithDict(conditions); }

void w_b_wood_box_input_box::getConditionsWithDict(const InputBox::Conditions& dict) {
    lock_steps::walkConditions(queryManager.get(), dict, isClearconditions);
}

void w_b_wood_box_input_box::_Inputbox_success() {
    const bool onTop = code_box::windowOnTop(upwinController.get(), node());
    engine::log(node().name() + "のSTATを更新します。 === OPEN");
    MainController::PlaySE_mokuzai_open();
    if (queryManager) queryManager->UpdObjectData("b_wood_box_input_box", "OPEN");
    if (onTop) upwinController->pop();
    if (UpitemController* upitem = upitemController.get()) {
        // The close-up is closed under its old name and opened again after the rename. If the
        // lock's window is no longer on top, only the rename is done and whatever the player is
        // looking at stays.
        if (onTop) upitem->close();
        upitem->rename("item_wood_box_unlock", "item_wood_box");
        if (onTop) upitem->open("item_wood_box");
    }
    dispose();
    if (!onTop && upwinController) upwinController->reshowTop();
}

void w_b_wood_box_input_box::InitByName(const engine::Value& stat) { Init(statArgument(stat)); }

void w_b_wood_box_input_box::Init(const std::optional<std::string>& stat) {
    if (!stat) return;
    engine::Weak<w_b_wood_box_input_box> self(this);
    handOverWhenReady({upwinController, itemController}, [self, stat = *stat] {
        if (self) self->InitTask(stat);
    });
}

// "OPEN" needs the rename again on each load; "AVAILABLE" means the box was picked up but not
// unlocked, so it goes back into the inventory. Other states need nothing.
void w_b_wood_box_input_box::InitTask(const std::string& stat) {
    if (stat == "OPEN") {
        if (upitemController) upitemController->rename("item_wood_box_unlock", "item_wood_box");
        dispose();
    } else if (stat == "AVAILABLE") {
        if (itemController) itemController->ItemGet("item_wood_box", std::nullopt, false);
    }
}

void w_b_wood_box_input_box::dispose() { view_swap::dispose(Delobjctes); }
