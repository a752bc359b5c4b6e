/*
 * Answers a three-slider lock and exchanges the key case for the airplane key. The state is set
 * and the window closed on any correct entry, while the exchange depends on which item is selected
 * at that moment.
 */
#include "room/codeboxes/w_e_keycase_input_box.h"

#include "engine/scene/node.h"
#include "game/data/query_manager.h"
#include "game/ui/item_controller.h"
#include "game/ui/upwin_controller.h"
#include "room/bases/slot_icons.h"
#include "room/codeboxes/code_box_steps.h"

void w_e_keycase_input_box::bind(engine::ClassBinder<w_e_keycase_input_box>& b) { b.inherit<w_input_box_common>(); }

void w_e_keycase_input_box::setConditions() { conditions.emplace_back("none", ""); }

void w_e_keycase_input_box::_Inputbox_setup_complete() {
    if (auto* input = node().get_component<InputBox>()) code_box::writeAnswer(*input, {1, 2, 0});
}

void w_e_keycase_input_box::_Inputbox_success() {
    const bool onTop = code_box::windowOnTop(upwinController.get(), node());
    setState("OPEN");
    if (onTop) upwinController->pop();
    // Also guards the code below: a true result means itemController is present, so it is used
    // from here on without another check.
    if (!keyCaseSelected()) return;
    for (engine::Node* icon : slotIcons(*itemController, "item_keycase")) {
        itemController->ItemUsed(icon);
        if (queryManager) queryManager->UpdObjectData("item_keycase", "USED");
    }
    itemController->ItemGet("item_airplane_key", Delobjctes, onTop);
    dispose();
    if (!onTop && upwinController) upwinController->reshowTop();
}

// Does nothing for any saved state: an OPEN record alone does not tell whether the key was handed
// out.
void w_e_keycase_input_box::InitTask(const std::string&) {}

bool w_e_keycase_input_box::keyCaseSelected() const {
    if (!itemController) return false;
    const engine::Node* selected = itemController->ItemFocusObj.get();
    return selected && selected->name() == "item_keycase";
}
