/*
 * Sets up a four-colour lock and, once it is solved, trades the closed case for the opened one.
 * Success writes the three records first, then hands out the item, clears the old objects and
 * finally settles the windows. On load, Init waits for both controllers and restore hands the
 * opened case out again without writing any record.
 */
#include "room/codeboxes/w_c_sun_grass_input_box.h"

#include "game/data/query_manager.h"
#include "game/ui/item_controller.h"
#include "game/ui/upwin_controller.h"
#include "room/bases/deferred_hand_over.h"
#include "room/bases/slot_icons.h"
#include "room/bases/view_swap.h"
#include "room/codeboxes/code_box_steps.h"

void w_c_sun_grass_input_box::bind(engine::ClassBinder<w_c_sun_grass_input_box>& b) {
    b.inject("itemController", &w_c_sun_grass_input_box::itemController)
        .inject("QueryManager", &w_c_sun_grass_input_box::queryManager, "queryManager")
        .inject("upwinController", &w_c_sun_grass_input_box::upwinController)
        .field("DeleteObjects", &w_c_sun_grass_input_box::DeleteObjects)
        .method("_Inputbox_setup_complete", &w_c_sun_grass_input_box::_Inputbox_setup_complete)
        .method("getConditions", &w_c_sun_grass_input_box::getConditions)
        .method("_Inputbox_success", &w_c_sun_grass_input_box::_Inputbox_success)
        .method("Init", &w_c_sun_grass_input_box::InitByName);
}

void w_c_sun_grass_input_box::_Inputbox_setup_complete() {
    auto* input = node().get_component<InputBox>();
    if (!input) return;
    code_box::writeAnswer(*input, {4, 0, 2, 6});
    conditions.emplace_back("none", "");
    getConditions();
    code_box::requestSymbols(*input, code_box::numberedKeys("up_st_06_color_", 1, 7), type_name());
    input->se_type = InputBox::SE_TYPE::UI;
}

void w_c_sun_grass_input_box::getConditions() {
    if (auto* input = node().get_component<InputBox>()) input->getConditions(conditions);
}

void w_c_sun_grass_input_box::_Inputbox_success() {
    // Both controllers are needed further down, so they are checked together before the first
    // record is written; otherwise the case could be marked USED with nothing handed out for it.
    if (!queryManager) return code_box::logMissing(type_name(), "queryManager");
    if (!itemController) return code_box::logMissing(type_name(), "itemController");
    const bool onTop = code_box::windowOnTop(upwinController.get(), node());
    code_box::announceSuccess(node().name(), false);
    queryManager->UpdObjectData("c_sun_grass_input_box", "OPEN");
    queryManager->UpdObjectData("item_sungrass_case", "USED");
    queryManager->UpdObjectData("item_sungrass_open", "AVAILABLE");
    itemController->ItemGet("item_sungrass_open", DeleteObjects, onTop);
    // The closed case's inventory icons join DeleteObjects after ItemGet has been called with the
    // list, and before dispose, which is what takes them along with the rest.
    for (engine::Node* icon : slotIcons(*itemController, "item_sungrass_case")) DeleteObjects.push_back(icon);
    dispose();
    if (onTop) upwinController->pop();
    // With another window on top nothing is popped, since that would close the wrong one; the top
    // window is shown again instead.
    if (!onTop && upwinController) upwinController->reshowTop();
}

void w_c_sun_grass_input_box::InitByName(const engine::Value& stat) { Init(statArgument(stat)); }

void w_c_sun_grass_input_box::Init(const std::optional<std::string>& stat) {
    if (!stat) return;
    engine::Weak<w_c_sun_grass_input_box> self(this);
    handOverWhenReady({upwinController, itemController}, [self, stat = *stat] {
        if (self) self->restore(stat);
    });
}

void w_c_sun_grass_input_box::restore(const std::string& stat) {
    // Any state but OPEN leaves the room as it is. The list goes to ItemGet here too, but no icons
    // are added and dispose is not called.
    if (stat != "OPEN") return;
    if (!itemController) return code_box::logMissing(type_name(), "itemController");
    itemController->ItemGet("item_sungrass_open", DeleteObjects, false);
}

void w_c_sun_grass_input_box::dispose() { view_swap::dispose(DeleteObjects); }
