/*
 * Runs the parasol box from entry setup to the pick-up of the green key. Setup gives the InputBox
 * its answer, precondition and symbols; success records "OPEN", closes the window if it is on top
 * and shows the opened box. A load with "OPEN" repeats only the visible part of that. The green
 * key's tap is wired separately in start() and leads to the inventory.
 */
#include "room/codeboxes/w_a_parasol_box_inputbox.h"

#include "engine/ui/button.h"
#include "game/data/query_manager.h"
#include "game/screens/screen_controller.h"
#include "game/ui/item_controller.h"
#include "game/ui/upwin_controller.h"
#include "room/bases/deferred_hand_over.h"
#include "room/bases/view_swap.h"
#include "room/codeboxes/code_box_steps.h"

void W_a_parasol_box_inputbox::bind(engine::ClassBinder<W_a_parasol_box_inputbox>& b) {
    b.inject("itemController", &W_a_parasol_box_inputbox::itemController)
        .inject("QueryManager", &W_a_parasol_box_inputbox::queryManager, "queryManager")
        .inject("upwinController", &W_a_parasol_box_inputbox::upwinController)
        .inject("screenController", &W_a_parasol_box_inputbox::screenController)
        .field("Delobjctes", &W_a_parasol_box_inputbox::Delobjctes)
        .field("BoxOpenObj", &W_a_parasol_box_inputbox::BoxOpenObj)
        .field("Greenkeyobj", &W_a_parasol_box_inputbox::Greenkeyobj)
        .method("_Inputbox_setup_complete", &W_a_parasol_box_inputbox::_Inputbox_setup_complete)
        .method("getConditions", &W_a_parasol_box_inputbox::getConditions)
        .method("_Inputbox_success", &W_a_parasol_box_inputbox::_Inputbox_success)
        .method("Init", &W_a_parasol_box_inputbox::InitByName);
}

// The key lies in another window (the parasol's), so its handler is wired
// here, at load, whether or not this window has been shown.
void W_a_parasol_box_inputbox::start() {
    // Without the key node, or without a Button on it, no handler is added and the rest of the box
    // works as before.
    if (!Greenkeyobj) return;
    if (auto* button = Greenkeyobj->get_component<engine::Button>()) {
        engine::Weak<W_a_parasol_box_inputbox> self(this);
        button->add_listener([self] {
            if (self) self->onGreenKey();
        });
    }
}

void W_a_parasol_box_inputbox::_Inputbox_setup_complete() {
    auto* input = node().get_component<InputBox>();
    if (!input) return;
    code_box::writeAnswer(*input, {3, 8, 1, 6});
    // Added before getConditions(), which hands this list to the InputBox: the row
    // "item_fish_bait" has to read "USED".
    conditions.emplace_back("item_fish_bait", "USED");
    getConditions();
    // The keys run from "up_st_04_no_0" to "up_st_04_no_9", so the symbol numbered n goes to slot
    // n.
    code_box::requestSymbols(*input, code_box::numberedKeys("up_st_04_no_", 0, 10), type_name());
    input->se_type = InputBox::SE_TYPE::MOKUZAI;
}

void W_a_parasol_box_inputbox::getConditions() {
    if (auto* input = node().get_component<InputBox>()) input->getConditions(conditions);
}

void W_a_parasol_box_inputbox::_Inputbox_success() {
    // The whole success is dropped when the state cannot be recorded: nothing is shown as open
    // that a later load would show shut.
    if (!queryManager) return code_box::logMissing(type_name(), "queryManager");
    // Taken before pop(), since the same question afterwards would be about a changed stack.
    const bool onTop = code_box::windowOnTop(upwinController.get(), node());
    code_box::announceSuccess(node().name(), true);
    queryManager->UpdObjectData("a_parasol_box_inputbox", "OPEN");
    if (onTop) upwinController->pop();
    if (BoxOpenObj) BoxOpenObj->set_active(true);
    dispose();
    if (!onTop && upwinController) upwinController->reshowTop();
}

// The key's node joins Delobjctes first, so that the list passed along with the item includes it.
void W_a_parasol_box_inputbox::onGreenKey() {
    if (!itemController) return code_box::logMissing(type_name(), "itemController");
    Delobjctes.push_back(Greenkeyobj);
    itemController->ItemGet("item_green_key", Delobjctes, true);
}

void W_a_parasol_box_inputbox::InitByName(const engine::Value& stat) { Init(statArgument(stat)); }

void W_a_parasol_box_inputbox::Init(const std::optional<std::string>& stat) {
    if (!stat) return;
    engine::Weak<W_a_parasol_box_inputbox> self(this);
    // The work is put off until both controllers are ready. The callback owns a copy of the state
    // and checks that the component still exists.
    handOverWhenReady({upwinController, itemController}, [self, stat = *stat] {
        if (self) self->restore(stat);
    });
}

// States other than "OPEN" leave the box as the scene laid it out. The restore plays no sound and
// writes no row, as the state is already stored.
void W_a_parasol_box_inputbox::restore(const std::string& stat) {
    if (stat != "OPEN") return;
    dispose();
    if (BoxOpenObj) BoxOpenObj->set_active(true);
}

void W_a_parasol_box_inputbox::dispose() { view_swap::dispose(Delobjctes); }
