/*
 * Locks the fins of a solved ornament, slides its lower part away and then swaps the window.
 * Success sets the state and starts a tween; the tween moves the part through weak references and
 * ends in onSlid, which releases the input and rearranges the window stack. The hold on input
 * spans the whole slide and is also lifted if the box is destroyed during it.
 */
#include "room/codeboxes/w_d_fish_object_input_box.h"

#include "engine/core/log.h"
#include "engine/scene/node.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/world_rect.h"
#include "game/data/query_manager.h"
#include "game/ui/upwin_controller.h"
#include "room/codeboxes/code_box_steps.h"

void w_d_fish_object_input_box::bind(engine::ClassBinder<w_d_fish_object_input_box>& b) {
    b.inherit<w_input_box_common>().inject("DenyScreen", &w_d_fish_object_input_box::DenyScreen);
}

void w_d_fish_object_input_box::setConditions() {
    conditions.emplace_back("item_scale_parts_1", "USED");
    conditions.emplace_back("item_scale_parts_2", "USED");
}

void w_d_fish_object_input_box::_Inputbox_setup_complete() {
    if (auto* input = node().get_component<InputBox>()) code_box::writeAnswer(*input, {2, 1, 3});
}

void w_d_fish_object_input_box::_Inputbox_success() {
    engine::log("_Inputbox_success");
    // Set before the slide starts, so a box destroyed halfway through the move has already passed
    // its state on.
    setState("OPEN");
    lockParts();
    engine::Node* part = node().find_child("fish_parts3");
    if (!part) return;
    slide(*part);
}

void w_d_fish_object_input_box::lockParts() {
    // With raycast_target off, the fin images no longer receive taps, so the solved position
    // cannot be turned away.
    for (int i = 1; i <= 3; ++i)
        if (engine::Node* input = node().find_child("input" + std::to_string(i)))
            if (auto* image = input->get_component<engine::Image>()) image->raycast_target = false;
}

// The tween belongs to this box, not to the part: it ends with the box, and
// a part that goes first only stops moving.
void w_d_fish_object_input_box::slide(engine::Node& part) {
    slidingPart = &part;
    holdInput(true);
    const float from = engine::world_position(part).y;
    engine::Weak<w_d_fish_object_input_box> self(this);
    engine::tween::to(
        this, from, from - SlideDistance,
        [self](float y) {
            if (!self) return;
            if (engine::Node* p = self->slidingPart.get()) {
                // The position is read afresh at each step and just y is replaced, so x is left to
                // whatever else sets it. A part starting at y 900 is at 700 after a quarter of a
                // second and ends at 500.
                engine::Vec2 at = engine::world_position(*p);
                at.y = y;
                engine::set_world_position(*p, at);
            }
        },
        SlideSeconds)
        .set_ease(engine::Ease::Linear)
        .on_complete([self] {
            if (self) self->onSlid();
        });
}

void w_d_fish_object_input_box::onSlid() {
    holdInput(false);
    if (engine::Node* part = slidingPart.get()) part->set_active(false);
    // Asked here and not before the slide, because the answer has to fit the stack as it is when
    // the move ends.
    const bool onTop = code_box::windowOnTop(upwinController.get(), node());
    if (onTop) upwinController->pop();
    // Placed between pop and push: the old view is off the stack before the swap, and the push by
    // name comes after it.
    replaceWinObj();
    if (onTop) upwinController->push("w_d_fish_object");
    else if (upwinController) upwinController->reshowTop();
}

void w_d_fish_object_input_box::holdInput(bool hold) {
    holdingInput = hold;
    if (engine::Node* deny = DenyScreen.get()) deny->set_active(hold);
}

void w_d_fish_object_input_box::on_destroy() {
    // DenyScreen is injected and can outlive this box, so a hold left on would go on blocking
    // taps. The flag keeps the box from lifting a hold it did not set.
    if (holdingInput) holdInput(false);
}

// The screw gimmick arranges the views itself once the screw is out.
void w_d_fish_object_input_box::InitTask(const std::string& stat) {
    if (stat != "OPEN") return;
    if (!queryManager || queryManager->GetObjectData("d_fish_object_screw") != "attach") return;
    // Renames the fish view found in WinD to w_d_fish_object_old1, so that it no longer goes by
    // the plain name when replaceWinObj runs.
    checkFishObject("old1");
    replaceWinObj();
}

void w_d_fish_object_input_box::checkFishObject(const std::string& sufix) {
    if (!upwinController) return;
    if (engine::Node* container = upwinController->WinD.get())
        if (engine::Node* fish = container->find_child("w_d_fish_object")) fish->set_name("w_d_fish_object_" + sufix);
}
