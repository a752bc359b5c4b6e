/*
 * Counts button presses on four counters and opens the entrance when they match Answer. A press
 * changes one counter and its marks, then KeyCheck restarts the wait and arms it if the counts are
 * right; update polls that wait and calls _Inputbox_success when it is due. Success and the
 * restore path share the same view swap and dispose, but the sound, the record and the window
 * changes belong to success alone.
 */
#include "room/codeboxes/code_box_steps.h"
#include "room/codeboxes/w_d_entrance_input_box.h"

#include "engine/core/log.h"
#include "game/data/query_manager.h"
#include "game/flow/main_controller.h"
#include "game/flow/sound_manager.h"
#include "game/ui/item_controller.h"
#include "game/ui/upwin_controller.h"
#include "room/bases/deferred_hand_over.h"
#include "room/bases/view_swap.h"
#include "room/codeboxes/lock_steps.h"

void w_d_entrance_input_box::bind(engine::ClassBinder<w_d_entrance_input_box>& b) {
    b.inject("itemController", &w_d_entrance_input_box::itemController)
        .inject("QueryManager", &w_d_entrance_input_box::queryManager, "queryManager")
        .inject("upwinController", &w_d_entrance_input_box::upwinController)
        .field("isClearconditions", &w_d_entrance_input_box::isClearconditions)
        .field("Delobjctes", &w_d_entrance_input_box::Delobjctes)
        .field("w_d_entrance_open", &w_d_entrance_input_box::w_d_entrance_open)
        .method("Init", &w_d_entrance_input_box::InitByName)
        .method("getConditions", &w_d_entrance_input_box::getConditions)
        .method("_Inputbox_success", &w_d_entrance_input_box::_Inputbox_success)
        .method("LockNo1", &w_d_entrance_input_box::LockNo1)
        .method("LockNo2", &w_d_entrance_input_box::LockNo2)
        .method("LockNo3", &w_d_entrance_input_box::LockNo3)
        .method("LockNo4", &w_d_entrance_input_box::LockNo4);
}

void w_d_entrance_input_box::start() {
    inputbtns = lock_steps::wireButtons(*this, 4, &w_d_entrance_input_box::press);
    for (int k = 1; k <= 4; ++k) {
        auto& group = dispgroup(k);
        // Emptied first so that the group holds exactly three entries, the number press relies on
        // when it indexes by value. A child that is not found still takes its place as an empty
        // reference, which press skips.
        group.clear();
        for (int m = 1; m <= 3; ++m)
            group.emplace_back(node().find_child("input_disp" + std::to_string(k) + "_" + std::to_string(m)));
    }
    conditions.emplace_back("item_letter", "AVAILABLE");
    // Evaluated once here, after the pair has been added. A later change of the letter's state
    // reaches isClearconditions through another getConditions call, not through update.
    getConditionsWithDict(conditions);
}

void w_d_entrance_input_box::update() {
    if (lock_steps::successDue(addTime, isadtime)) _Inputbox_success();
}

// v marks of the counter are lit for the value v; the fourth press clears
// them.
void w_d_entrance_input_box::press(int counter) {
    // The buttons are wired at start: a call by name before it does nothing.
    if (counter < 1 || static_cast<size_t>(counter) > inputbtns.size()) return;
    int& value = Locknums[static_cast<size_t>(counter - 1)];
    auto& marks = dispgroup(counter);
    value += 1;
    // A counter runs through 0 to 3. From 2, a press gives 3 and lights marks[2], the third mark;
    // the next press gives 4, so all three marks go out and the value returns to 0.
    if (value < 4) {
        if (engine::Node* mark = marks[static_cast<size_t>(value - 1)].get()) mark->set_active(true);
    } else {
        for (const auto& weak : marks)
            if (engine::Node* mark = weak.get()) mark->set_active(false);
        value = 0;
    }
    // Comes last, so that the comparison sees the new value, including a wrap to 0.
    KeyCheck();
}

std::vector<engine::Weak<engine::Node>>& w_d_entrance_input_box::dispgroup(int counter) {
    // Counters are numbered from 1 and the array from 0, so counter 1 is dispgroup1. There is no
    // range check here: start passes 1 to 4, and press has already rejected anything outside the
    // wired buttons.
    std::vector<engine::Weak<engine::Node>>* groups[] = {&dispgroup1, &dispgroup2, &dispgroup3, &dispgroup4};
    return *groups[counter - 1];
}

void w_d_entrance_input_box::KeyCheck() {
    // Any press cancels a pending success. With the counts at 2, 3, 1, 3, one more press of the
    // fourth counter within the wait makes them 2, 3, 1, 0, and the door stays shut.
    addTime = 0;
    isadtime = false;
    lock_steps::logValues({Locknums.begin(), Locknums.end()});
    MainController::PlaySE_panel_btn();
    // The condition is looked at when a button is pressed. If it becomes true while the right
    // counts already stand, nothing is armed until a later press arrives at them again.
    if (isClearconditions && Locknums == Answer) isadtime = true;
}

void w_d_entrance_input_box::getConditions() { getConditionsWithDict(conditions); }

// Every pair is walked; "none" has no meaning here.
void w_d_entrance_input_box::getConditionsWithDict(const InputBox::Conditions& dict) {
    // Without a queryManager the flag keeps its last value, which is false from the start.
    if (!queryManager) return;
    for (const auto& [key, required] : dict) {
        const std::string state = queryManager->GetObjectData(key);
        if (state != required) {
            // The first pair that does not match settles the result as false and ends the walk, so
            // the flag ends up true just when the whole non-empty list matches. An empty list
            // leaves it unchanged.
            engine::log("クリア条件を満たしていません === " + node().name() + " " + key + " === " + state);
            isClearconditions = false;
            return;
        }
        engine::log("クリア条件を満たしています。 === " + node().name() + " " + key + " === " + state);
        isClearconditions = true;
    }
}

void w_d_entrance_input_box::_Inputbox_success() {
    const bool onTop = code_box::windowOnTop(upwinController.get(), node());
    engine::log(node().name() + "のSTATを更新します。 === OPEN");
    SoundManager::Instance()->playSE("entrance_open");
    if (queryManager) queryManager->UpdObjectData("d_entrance_input_box", "OPEN");
    // Swapped before the pop, so that the window underneath already shows the open entrance when
    // it comes into view.
    replaceEntrance("w_d_entrance", "w_d_entrance_close", w_d_entrance_open.get());
    if (onTop) upwinController->pop();
    dispose();
    if (!onTop && upwinController) upwinController->reshowTop();
}

void w_d_entrance_input_box::InitByName(const engine::Value& stat) { Init(statArgument(stat)); }

void w_d_entrance_input_box::Init(const std::optional<std::string>& stat) {
    if (!stat) return;
    engine::Weak<w_d_entrance_input_box> self(this);
    handOverWhenReady({upwinController, itemController}, [self, stat = *stat] {
        if (self) self->InitTask(stat);
    });
}

// The carried letter stays, as it does when the door opens in play: it is
// still needed for the second iron plate.
void w_d_entrance_input_box::InitTask(const std::string& stat) {
    if (stat != "OPEN") return;
    replaceEntrance("w_d_entrance", "w_d_entrance_close", w_d_entrance_open.get());
    dispose();
}

void w_d_entrance_input_box::replaceEntrance(const std::string& src, const std::string& dst,
                                             engine::Node* renameObject) {
    view_swap::replace(Delobjctes, src, dst, renameObject);
}

void w_d_entrance_input_box::dispose() { view_swap::dispose(Delobjctes); }
