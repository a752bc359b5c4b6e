#include "room/codeboxes/a_airplane_toys_input_box.h"

#include "game/data/query_manager.h"
#include "game/promo/review_manager.h"
#include "game/ui/item_controller.h"
#include "game/ui/upwin_controller.h"
#include "room/bases/deferred_hand_over.h"
#include "room/bases/slot_icons.h"
#include "room/bases/view_swap.h"
#include "room/codeboxes/code_box_steps.h"

void a_airplane_toys_input_box::bind(engine::ClassBinder<a_airplane_toys_input_box>& b) {
    b.inject("itemController", &a_airplane_toys_input_box::itemController)
        .inject("QueryManager", &a_airplane_toys_input_box::queryManager, "queryManager")
        .inject("upwinController", &a_airplane_toys_input_box::upwinController)
        .field("Delobjctes", &a_airplane_toys_input_box::Delobjctes)
        .field("toys_open_obj", &a_airplane_toys_input_box::toys_open_obj)
        .field("a_airplane_toys_atari", &a_airplane_toys_input_box::a_airplane_toys_atari)
        .field("item_scale_parts_1", &a_airplane_toys_input_box::item_scale_parts_1)
        .method("_Inputbox_setup_complete", &a_airplane_toys_input_box::_Inputbox_setup_complete)
        .method("getConditions", &a_airplane_toys_input_box::getConditions)
        .method("_Inputbox_success", &a_airplane_toys_input_box::_Inputbox_success)
        .method("Init", &a_airplane_toys_input_box::InitByName);
}

void a_airplane_toys_input_box::_Inputbox_setup_complete() {
    auto* input = node().get_component<InputBox>();
    if (!input) return;
    code_box::writeAnswer(*input, {4, 2, 5});
    // The pair must be in the list before getConditions passes it to the InputBox. It names the
    // row to look up and the state that row has to hold.
    conditions.emplace_back("item_sungrass", "USED");
    getConditions();
    // Six keys, numbered 01 to 06, are meant for AddressSprites[0] to [5]. The sprites arrive as
    // their loads complete; the type name serves to label errors.
    code_box::requestSymbols(*input, code_box::numberedKeys("up_st_06_moji_", 1, 6, 2), type_name());
    input->se_type = InputBox::SE_TYPE::PANEL;
}

void a_airplane_toys_input_box::getConditions() {
    if (auto* input = node().get_component<InputBox>()) input->getConditions(conditions);
}

void a_airplane_toys_input_box::_Inputbox_success() {
    if (!queryManager) return code_box::logMissing(type_name(), "queryManager");
    const bool onTop = code_box::windowOnTop(upwinController.get(), node());
    code_box::announceSuccess(node().name(), true);
    queryManager->UpdObjectData("a_airplane_toys_input_box", "OPEN");
    showOpened();
    if (onTop) upwinController->pop();
    if (itemController)
        for (engine::Node* icon : slotIcons(*itemController, "item_sungrass")) {
            Delobjctes.push_back(icon);
            dispose();
        }
    dispose();
    if (ReviewManager* review = ReviewManager::Instance()) review->RequestReview();
    if (!onTop && upwinController) upwinController->reshowTop();
}

// Shown objects may have been destroyed meanwhile (the scale part, once
// taken), so each is tested for a live object.
void a_airplane_toys_input_box::showOpened() {
    if (toys_open_obj) toys_open_obj->set_active(true);
    if (item_scale_parts_1) item_scale_parts_1->set_active(true);
    if (a_airplane_toys_atari) a_airplane_toys_atari->set_active(false);
}

void a_airplane_toys_input_box::InitByName(const engine::Value& stat) { Init(statArgument(stat)); }

void a_airplane_toys_input_box::Init(const std::optional<std::string>& stat) {
    if (!stat) return;
    engine::Weak<a_airplane_toys_input_box> self(this);
    handOverWhenReady({upwinController, itemController}, [self, stat = *stat] {
        if (self) self->restore(stat);
    });
}

void a_airplane_toys_input_box::restore(const std::string& stat) {
    // Any other state leaves the views as they stand.
    if (stat == "OPEN") showOpened();
}

void a_airplane_toys_input_box::dispose() { view_swap::dispose(Delobjctes); }
