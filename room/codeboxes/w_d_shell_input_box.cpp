/*
 * Flips five two-state switches and opens the shell when they match Answer. As a press is handled,
 * KeyCheck restarts the wait and arms it for a right pattern, and update calls _Inputbox_success
 * when the wait is due. Success and InitTask both disable the switches and show the opened box;
 * the window is not popped, because the key is then taken from this same view through onRedKey.
 */
#include "room/codeboxes/w_d_shell_input_box.h"

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "game/data/query_manager.h"
#include "game/flow/main_controller.h"
#include "game/screens/screen_controller.h"
#include "game/ui/item_controller.h"
#include "game/ui/upwin_controller.h"
#include "room/bases/deferred_hand_over.h"
#include "room/bases/view_swap.h"
#include "room/codeboxes/lock_steps.h"

void w_d_shell_input_box::bind(engine::ClassBinder<w_d_shell_input_box>& b) {
    b.inject("itemController", &w_d_shell_input_box::itemController)
        .inject("screenController", &w_d_shell_input_box::screenController)
        .inject("QueryManager", &w_d_shell_input_box::queryManager, "queryManager")
        .inject("upwinController", &w_d_shell_input_box::upwinController)
        .field("Delobjctes", &w_d_shell_input_box::Delobjctes)
        .field("isClearconditions", &w_d_shell_input_box::isClearconditions)
        .field("Redkeyobj", &w_d_shell_input_box::Redkeyobj)
        .method("Init", &w_d_shell_input_box::InitByName)
        .method("getConditions", &w_d_shell_input_box::getConditions)
        .method("_Inputbox_success", &w_d_shell_input_box::_Inputbox_success)
        .method("LockNo1", &w_d_shell_input_box::LockNo1)
        .method("LockNo2", &w_d_shell_input_box::LockNo2)
        .method("LockNo3", &w_d_shell_input_box::LockNo3)
        .method("LockNo4", &w_d_shell_input_box::LockNo4)
        .method("LockNo5", &w_d_shell_input_box::LockNo5);
}

// The goggles precondition is only added here: the first showing after the
// start evaluates it.
void w_d_shell_input_box::start() {
    inputbtns = lock_steps::wireButtons(*this, 5, &w_d_shell_input_box::press);
    if (engine::Node* key = Redkeyobj.get())
        if (auto* button = key->get_component<engine::Button>()) {
            // The button keeps the listener, so it captures a weak reference and a click after the
            // box is gone does nothing.
            engine::Weak<w_d_shell_input_box> self(this);
            button->add_listener([self] {
                if (self) self->onRedKey();
            });
        }
    conditions.emplace_back("item_goggles", "USED");
}

void w_d_shell_input_box::update() {
    if (lock_steps::successDue(addTime, isadtime)) _Inputbox_success();
}

// Value 1 shows the switch mirrored; the second press turns it back to 0.
void w_d_shell_input_box::press(int button) {
    // The buttons are wired at start: a call by name before it does nothing.
    if (button < 1 || static_cast<size_t>(button) > inputbtns.size()) return;
    int& value = Locknums[static_cast<size_t>(button - 1)];
    // The value alternates between 0 and 1. From all zeros, one press each of buttons 1, 3 and 4,
    // in any order, gives 1, 0, 1, 1, 0, which is Answer; a second press of any of them undoes it.
    value += 1;
    if (value >= 2) value = 0;
    if (engine::Node* input = inputbtns[static_cast<size_t>(button - 1)].get())
        input->rect().scale.x = value == 1 ? -1.0f : 1.0f;
    KeyCheck();
}

void w_d_shell_input_box::KeyCheck() {
    // Each handled press starts the wait over, so a switch flipped after the right pattern, but
    // before the shell opens, calls the opening off.
    addTime = 0;
    isadtime = false;
    lock_steps::logValues({Locknums.begin(), Locknums.end()});
    MainController::PlaySE_mokuzai_btn();
    // Until the conditions have been found to hold, the right pattern arms nothing. If they come
    // to hold later, a switch must be flipped away and back to have the pattern checked again.
    if (isClearconditions && Locknums == Answer) isadtime = true;
}

void w_d_shell_input_box::getConditions() { checkConditions(conditions); }

void w_d_shell_input_box::checkConditions(const InputBox::Conditions& dict) {
    // The result lands in isClearconditions, which KeyCheck reads at the next press.
    lock_steps::walkConditions(queryManager.get(), dict, isClearconditions);
}

void w_d_shell_input_box::_Inputbox_success() {
    // Disabled first, so that no further press can change the pattern or arm a second success once
    // the shell is open.
    lock_steps::setInteractable(inputbtns, false);
    engine::log(node().name() + "のSTATを更新します。 === OPEN");
    if (queryManager) queryManager->UpdObjectData("d_shell_input_box", "OPEN");
    MainController::PlaySE_mokuzai_open();
    showOpened();
    dispose();
}

void w_d_shell_input_box::onRedKey() {
    // The key's own node joins the list, so ItemGet receives it among the objects that go with the
    // pickup.
    Delobjctes.push_back(Redkeyobj);
    if (itemController) itemController->ItemGet("item_red_key", Delobjctes, true);
}

void w_d_shell_input_box::showOpened() {
    if (engine::Node* box = node().find_child("box")) box->set_active(true);
}

void w_d_shell_input_box::InitByName(const engine::Value& stat) { Init(statArgument(stat)); }

void w_d_shell_input_box::Init(const std::optional<std::string>& stat) {
    if (!stat) return;
    engine::Weak<w_d_shell_input_box> self(this);
    handOverWhenReady({upwinController, itemController}, [self, stat = *stat] {
        if (self) self->InitTask(stat);
    });
}

// Whether the red key is still inside is the key's own restore's to decide.
void w_d_shell_input_box::InitTask(const std::string& stat) {
    if (stat != "OPEN") return;
    // The list is rebuilt from the child names, so this does not depend on start having wired the
    // buttons. Clearing it first keeps five entries if start has already run.
    inputbtns.clear();
    for (int k = 1; k <= 5; ++k) inputbtns.emplace_back(node().find_child("input" + std::to_string(k)));
    lock_steps::setInteractable(inputbtns, false);
    showOpened();
}

void w_d_shell_input_box::dispose() { view_swap::dispose(Delobjctes); }
