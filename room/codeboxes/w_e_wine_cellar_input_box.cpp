/*
 * Sets up a four-value entry that depends on a carried item, and spends that item on success. The
 * state is stored before the item is used, and InitTask then swaps the window's content, just as
 * it does for a restored "OPEN" state.
 */
#include "room/codeboxes/w_e_wine_cellar_input_box.h"

#include "game/data/query_manager.h"
#include "game/flow/sound_manager.h"
#include "game/ui/item_controller.h"
#include "game/ui/upwin_controller.h"
#include "room/bases/slot_icons.h"
#include "room/codeboxes/code_box_steps.h"

void w_e_wine_cellar_input_box::bind(engine::ClassBinder<w_e_wine_cellar_input_box>& b) {
    b.inherit<w_input_box_common>();
}

void w_e_wine_cellar_input_box::setConditions() { conditions.emplace_back("item_iron_plate2", "AVAILABLE"); }

void w_e_wine_cellar_input_box::_Inputbox_setup_complete() {
    auto* input = node().get_component<InputBox>();
    if (!input) return;
    code_box::writeAnswer(*input, {1, 9, 5, 2});
    code_box::requestSymbols(*input, code_box::numberedKeys("up_st_04_no_", 0, 10), type_name());
}

void w_e_wine_cellar_input_box::_Inputbox_success() {
    const bool onTop = code_box::windowOnTop(upwinController.get(), node());
    setState("OPEN");
    SoundManager::Instance()->playSE("woodlock");
    // The "USED" write sits inside the loop, so it happens once for each slot icon found and not
    // at all when no slot holds the plate. Repeated writes store the same value.
    if (itemController)
        for (engine::Node* icon : slotIcons(*itemController, "item_iron_plate2")) {
            itemController->ItemUsed(icon);
            if (queryManager) queryManager->UpdObjectData("item_iron_plate2", "USED");
        }
    InitTask("OPEN");
    if (onTop) upwinController->pop();
    if (!onTop && upwinController) upwinController->reshowTop();
}

void w_e_wine_cellar_input_box::InitTask(const std::string& stat) {
    if (stat == "OPEN") replaceObj("w_e_wine_cellar", "w_e_wine_cellar_close", w_open.get());
}
