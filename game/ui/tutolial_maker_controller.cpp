/*
 * Runs a chain of flags in update: timeout, fade-in running, fade-in done, fade-out running, after
 * which timeoutInit clears them for another round. Each fade is a myFade component added to this
 * node and polled through ismyFadeEnd, and one update may pass more than one step.
 */
#include "game/ui/tutolial_maker_controller.h"

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/scene/scene_tree.h"
#include "game/flow/my_fade.h"

void TutolialMakerController::bind(engine::ClassBinder<TutolialMakerController>& b) {
    b.field("timeout", &TutolialMakerController::timeout)
        .field("isDrag", &TutolialMakerController::isDrag)
        .method("timeoutInit", &TutolialMakerController::timeoutInit);
}

void TutolialMakerController::start() { tutorialmaker = &node(); }

myFade* TutolialMakerController::addFader(bool fadeIn) {
    auto* fader = node().add_component<myFade>();
    fader->isFadeIn = fadeIn;
    fader->isFadeOut = !fadeIn;
    fader_ = fader;
    return fader;
}

void TutolialMakerController::removeFader() {
    if (myFade* fader = fader_.get()) node().tree().destroy(fader);
    fader_ = nullptr;
}

void TutolialMakerController::update() {
    // Dragging zeroes the count before the check, so with timeout 3 the marker appears only after
    // three seconds without a drag.
    if (isDrag) addTime = 0;
    if (addTime >= static_cast<float>(timeout) && !istimeoutFlg) {
        istimeoutFlg = true;
        addTime = 0;
        engine::log("タイムアウト");
        isFadeInflg = true;
        addFader(true);
    }
    if (isFadeInflg && !isFadeInEndflg) {
        myFade* fader = fader_.get();
        if (fader && fader->ismyFadeEnd) {
            removeFader();
            isFadeInEndflg = true;
        }
    }
    if (isFadeInEndflg && isDrag && !isFadeOutflg) {
        engine::log("awwww");
        isFadeOutflg = true;
        addFader(false);
    }
    if (isFadeOutflg && !isFadeOutEndflg) {
        myFade* fader = fader_.get();
        if (fader && fader->ismyFadeEnd) {
            removeFader();
            timeoutInit();
        }
    }
    addTime += static_cast<float>(engine::Engine::current().time().delta_time());
}

void TutolialMakerController::timeoutInit() {
    // addTime is not reset here: it has been counting since the last dragged frame, so time spent
    // in the fade-out counts towards the next timeout.
    istimeoutFlg = false;
    isFadeOutflg = false;
    isFadeInflg = false;
    isFadeInEndflg = false;
    isFadeOutEndflg = false;
}
