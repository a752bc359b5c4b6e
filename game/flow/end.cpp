/*
 * Plays the ending as a chain of callbacks and gives the buttons their actions. start() looks up
 * the buttons, begins the sound routine and fades BlackBg out; the end of that fade calls
 * blackFadedOut(), the end of its tween calls bgMoved(), and the end of the Airline fade calls
 * showButtons(). Each link in the chain holds a weak handle to End, so a step that completes after
 * the component is gone does nothing.
 */
#include "game/flow/end.h"

#include "engine/core/log.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "game/flow/fade_manager.h"
#include "game/flow/my_fade.h"
#include "game/flow/sound_manager.h"
#include "game/promo/utilitie.h"

namespace {

engine::Button* buttonOf(const engine::Weak<engine::Node>& node) {
    engine::Node* n = node.get();
    return n ? n->get_component<engine::Button>() : nullptr;
}

// Sets up the fader before handing it back, with the two direction flags always opposite, so one
// fader runs one way. Null means the node is gone, and a caller must test for it before attaching
// a completion callback.
myFade* addFader(const engine::Weak<engine::Node>& node, bool fadeIn) {
    engine::Node* n = node.get();
    if (!n) return nullptr;
    auto* fader = n->add_component<myFade>();
    fader->speed = End::FadeSpeed;
    fader->isFadeIn = fadeIn;
    fader->isFadeOut = !fadeIn;
    return fader;
}

void setActive(const engine::Weak<engine::Node>& node, bool active) {
    if (engine::Node* n = node.get()) n->set_active(active);
}

}  // namespace

void End::bind(engine::ClassBinder<End>& b) {
    b.field("Bg", &End::Bg)
        .field("BlackBg", &End::BlackBg)
        .field("Air", &End::Air)
        .field("thk", &End::thk)
        .field("Airline", &End::Airline)
        .field("TitleBtnObj", &End::TitleBtnObj)
        .field("ReviewBtnObj", &End::ReviewBtnObj)
        .field("LineBtnObj", &End::LineBtnObj)
        .field("ReviewWindow", &End::ReviewWindow)
        .field("LineWindowObj", &End::LineWindowObj);
}

void End::start() {
    TitleBtn = buttonOf(TitleBtnObj);
    ReviewBtn = buttonOf(ReviewBtnObj);
    LineBtn = buttonOf(LineBtnObj);
    engine::Weak<End> self(this);
    if (engine::Button* title = TitleBtn.get())
        title->add_listener([self] {
            End* e = self.get();
            // A refused change leaves the buttons usable, so the player can press again.
            if (!e || !FadeManager::Instance()->LoadScene("TitleScene", 1)) return;
            for (engine::Button* b : {e->TitleBtn.get(), e->ReviewBtn.get()})
                if (b) b->set_interactable(false);
        });
    if (engine::Button* review = ReviewBtn.get()) review->add_listener([] { Utilitie::store_open(); });
    if (engine::Button* line = LineBtn.get())
        line->add_listener([self] {
            if (End* e = self.get()) setActive(e->LineWindowObj, true);
        });
    start_routine(sound());

    if (myFade* fader = addFader(BlackBg, false))
        fader->onCompleteFadeOut = [self] {
            if (End* e = self.get()) e->blackFadedOut();
        };
    else engine::log_error("End: （例外）BlackBgがNULLです。");
}

engine::Routine End::sound() {
    co_await engine::WaitNextFrame{};
    co_await engine::WaitNextFrame{};
    SoundManager* sound = SoundManager::Instance();
    // Set ahead of playBGM, so the music starts at this volume.
    sound->volumeBGM.vol = 0.2f;
    sound->playSE("airplane", 0);
    sound->playBGM("mainbgm");
}

void End::blackFadedOut() {
    engine::log("fadeout");
    setActive(BlackBg, false);
    engine::Node* bg = Bg.get();
    if (!bg) return;
    engine::Weak<End> self(this);
    engine::tween::move_anchored_y(*bg, BgTargetY, BgMoveSeconds).set_link(*this).on_complete([self] {
        if (End* e = self.get()) e->bgMoved();
    });
}

void End::bgMoved() {
    addFader(Air, true);
    addFader(thk, true);
    myFade* line = addFader(Airline, true);
    addFader(TitleBtnObj, true);
    engine::Weak<End> self(this);
    // The four fades start together, and only the Airline one carries a callback, so showButtons()
    // runs once.
    if (line)
        line->onCompleteFadeIn = [self] {
            if (End* e = self.get()) e->showButtons();
        };
}

void End::showButtons() {
    setActive(TitleBtnObj, true);
    setActive(ReviewBtnObj, true);
    setActive(ReviewWindow, true);
}
