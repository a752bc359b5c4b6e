/*
 * Runs an eight-value switch entry whose opening in play and restoring on load take separate
 * paths. Success swaps the window, updates the light on the wall and reopens the window by name,
 * without going through InitTask. InitTask keeps the state it is given, which later decides
 * whether a success counts, and for "OPEN" it also draws the solved switches and covers them.
 */
#include "room/codeboxes/w_f_swich_input_box.h"

#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "game/flow/main_controller.h"
#include "game/screens/screen_controller.h"
#include "game/ui/upwin_controller.h"
#include "room/codeboxes/code_box_steps.h"
#include "room/codeboxes/f_lightup_obj.h"

void w_f_swich_input_box::bind(engine::ClassBinder<w_f_swich_input_box>& b) {
    b.inherit<w_input_box_common>()
        .field("btndisps", &w_f_swich_input_box::btndisps)
        .field("btnsprites", &w_f_swich_input_box::btnsprites)
        .field("blocker", &w_f_swich_input_box::blocker);
}

void w_f_swich_input_box::setConditions() { conditions.emplace_back("none", ""); }

void w_f_swich_input_box::_Inputbox_setup_complete() {
    auto* input = node().get_component<InputBox>();
    if (!input) return;
    code_box::writeAnswer(*input, {0, 2, 1, 0, 3, 5, 4, 1});
    code_box::requestSymbols(*input, code_box::numberedKeys("up_st_11_btn_a_", 1, 6, 2), type_name());
}

void w_f_swich_input_box::InitTask(const std::string& stat) {
    currentStatus = stat;
    if (stat != "OPEN") return;
    replaceObj("w_f_wall_object", "w_f_wall_object_none", w_open.get());
    dispose();
    showSolvedPattern();
    if (engine::Node* cover = blocker.get()) cover->set_active(true);
}

// Acts on the state handed over at load, which a success leaves as it is:
// a second correct entry before the next load opens the panel again.
void w_f_swich_input_box::_Inputbox_success() {
    // An empty currentStatus also differs from "NOT_OPEN", so a success before InitTask has run
    // does nothing.
    if (currentStatus != "NOT_OPEN") return;
    const bool onTop = code_box::windowOnTop(upwinController.get(), node());
    MainController::PlaySE_panel_btn();
    setState("OPEN");
    // Comes after setState, so the light's checkState runs with "OPEN" already set.
    lightup();
    replaceObj("w_f_wall_object", "w_f_wall_object_none", w_open.get());
    if (onTop) {
        // The name is pushed again only after replaceObj, so the reopened window is the swapped
        // one.
        upwinController->pop();
        upwinController->push("w_f_wall_object");
    }
    if (!onTop && upwinController) upwinController->reshowTop();
}

// Needs the answers written by _Inputbox_setup_complete; before that they are all 0 and each
// switch would get the first sprite. With them, the second display (i = 1) has answer 2 and gets
// btnsprites[2]. A missing display or an index beyond the sprite list leaves that switch as it
// was.
void w_f_swich_input_box::showSolvedPattern() {
    auto* input = node().get_component<InputBox>();
    if (!input) return;
    for (size_t i = 0; i < btndisps.size() && i < static_cast<size_t>(SwitchCount); ++i) {
        engine::Image* face = btndisps[i].get();
        const int symbol = input->answers[i];
        if (face && symbol >= 0 && static_cast<size_t>(symbol) < btnsprites.size()) face->sprite = btnsprites[symbol];
    }
}

// Wall F is the sixth entry of the wall list.
void w_f_swich_input_box::lightup() {
    if (!screenController || screenController->settings.size() < 6) return;
    engine::Node* wall = screenController->settings[5].obj.get();
    if (!wall) return;
    if (engine::Node* light = wall->find_child("f_lightup_obj"))
        if (auto* behaviour = light->get_component<f_lightup_obj>()) behaviour->checkState();
}
