/*
 * Slides the strip bgFrame between two x positions and wires the three buttons. Both page buttons
 * and patarn2Show go through moveTo, which locks the buttons, starts the tween and unlocks them in
 * its completion callback; the close button destroys the whole node.
 */
#include "game/ui/tutotial.h"

#include "engine/core/log.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "game/flow/main_controller.h"
#include "game/flow/sound_manager.h"

void Tutotial::bind(engine::ClassBinder<Tutotial>& b) {
    b.field("bgFrame", &Tutotial::bgFrame)
        .field("nextbtn", &Tutotial::nextbtn)
        .field("prevbtn", &Tutotial::prevbtn)
        .field("closebtn", &Tutotial::closebtn)
        .method("Nextbtnhide", &Tutotial::Nextbtnhide)
        .method("patarn2Show", &Tutotial::patarn2Show);
}

void Tutotial::start() {
    // The listeners hold a weak pointer, so one that runs after the panel is gone still plays its
    // sound but touches no dead object.
    engine::Weak<Tutotial> self(this);
    if (engine::Button* close = closebtn.get())
        close->add_listener([self] {
            SoundManager::Instance()->playSE("keyboard1", 0);
            if (Tutotial* t = self.get()) t->node().destroy();
        });
    if (engine::Button* next = nextbtn.get())
        next->add_listener([self] {
            MainController::PlaySE_UI_btn();
            if (Tutotial* t = self.get()) t->moveTo(PageTwoX, MoveSeconds);
        });
    if (engine::Button* prev = prevbtn.get())
        prev->add_listener([self] {
            MainController::PlaySE_UI_btn();
            if (Tutotial* t = self.get()) t->moveTo(PageOneX, MoveSeconds);
        });
}

void Tutotial::setButtonsInteractable(bool on) {
    for (engine::Button* b : {nextbtn.get(), prevbtn.get(), closebtn.get()})
        if (b) b->set_interactable(on);
}

void Tutotial::moveTo(float x, double seconds) {
    engine::Node* strip = bgFrame.get();
    if (!strip) {
        engine::log_error("Tutotial: （例外）bgFrameがNULLです。");
        return;
    }
    // Locked before the tween starts, so a second click can't set off a rival slide on the same
    // strip.
    setButtonsInteractable(false);
    engine::Weak<Tutotial> self(this);
    engine::tween::move_anchored_x(*strip, x, seconds).set_link(*this).on_complete([self] {
        if (Tutotial* t = self.get()) t->setButtonsInteractable(true);
    });
}

// The intro tutorial shows page one only.
void Tutotial::Nextbtnhide() {
    // A finished slide switches the button on again, so this must come after moves.
    if (engine::Button* next = nextbtn.get()) next->set_interactable(false);
}

void Tutotial::patarn2Show() { moveTo(PageTwoX, 0); }
