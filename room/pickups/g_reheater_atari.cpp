/*
 * Turns a tap on the fill button into a covered change of the bathtub. onClick moves the stored
 * state on and opens the bathtub window, coverAndSwap starts the fader, and onCovered swaps the
 * views and pushes the window again. From the tap until the cover, the stored state is ahead of
 * what is drawn. The button and the fader hold the area weakly, so a call after its end does
 * nothing.
 */
#include "room/pickups/g_reheater_atari.h"

#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "game/data/query_manager.h"
#include "game/flow/my_fade.h"
#include "game/screens/screen_controller.h"
#include "game/ui/item_controller.h"
#include "game/ui/upwin_controller.h"
#include "room/bases/view_swap.h"
#include "room/pickups/wall_objects.h"

void g_reheater_atari::bind(engine::ClassBinder<g_reheater_atari>& b) {
    b.inject("itemController", &g_reheater_atari::itemController)
        .inject("QueryManager", &g_reheater_atari::queryManager, "queryManager")
        .inject("upwinController", &g_reheater_atari::upwinController)
        .inject("Screen", &g_reheater_atari::Screen)
        .inject("screenController", &g_reheater_atari::screenController)
        .inject("MyFade", &g_reheater_atari::MyFade)
        .field("w_open", &g_reheater_atari::w_open)
        .field("Delobjctes", &g_reheater_atari::Delobjctes)
        .method("onClick", &g_reheater_atari::onClick);
}

// The fill button may be drawn without a button in some views; the area
// then stays idle.
void g_reheater_atari::start() {
    auto* button = get_component<engine::Button>();
    if (!button) return;
    engine::Weak<g_reheater_atari> self(this);
    button->add_listener([self] {
        if (self) self->onClick();
    });
}

void g_reheater_atari::onClick() {
    // Only g_bathtub_1 lets the fill start. The next line stores g_bathtub_2, so a second tap ends
    // here and cannot start the fade again.
    if (!queryManager || queryManager->GetObjectData("g_bathtub") != "g_bathtub_1") return;
    queryManager->UpdObjectData("g_bathtub", "g_bathtub_2");
    if (upwinController) {
        // The pop comes first so that the bathtub window takes the place of the one on top instead
        // of stacking over it.
        upwinController->pop();
        upwinController->push("w_g_bathtub");
    }
    if (MyFade) coverAndSwap();
}

void g_reheater_atari::coverAndSwap() {
    MyFade->isFadeIn = false;
    MyFade->isFadeOut = false;
    engine::Weak<g_reheater_atari> self(this);
    MyFade->CoverAndChain(FadeDelay, FadeSpeed, [self] {
        if (self) self->onCovered();
    }, {});
}

void g_reheater_atari::onCovered() {
    // The fader has taken every tap since the fill began; the bathtub's
    // window is closed only while it is still the one in view.
    if (UpwinController* upwin = upwinController.get(); upwin && !upwin->LIFO.empty() && upwin->LIFO.back() == "w_g_bathtub")
        upwin->pop();
    replaceObj("w_g_bathtub", "w_g_bathtub_fill", w_open.get());
    // The wall's bathtub_obj has to be in Delobjctes before dispose is given the list, so these
    // two calls cannot change places. A missing object adds nothing.
    dependencies();
    dispose();
    if (upwinController) upwinController->push("w_g_bathtub");
}

void g_reheater_atari::replaceObj(const std::string& src, const std::string& dst, engine::Node* renameObject) {
    view_swap::replace(Delobjctes, src, dst, renameObject);
}

void g_reheater_atari::dependencies() {
    if (engine::Node* bath = wall_objects::byName(screenController.get(), "G", "bathtub_obj"))
        Delobjctes.push_back(bath);
}

void g_reheater_atari::dispose() { view_swap::dispose(Delobjctes); }
