/*
 * Changes scenes behind a full-screen cover and fades single images out. LoadScene() checks a
 * request and either starts it or parks it in next_; StartTransition() runs TransScene(), which
 * darkens the screen and asks for the load, OnSceneLoaded() starts FadeIn(), and FadeIn() ends the
 * transition and starts the parked request. The routines write fadeAlpha and isFading, which
 * on_overlay() reads to paint the cover. transition_ numbers the changes, so a routine that
 * finishes late cannot end a newer one.
 */
#include "game/flow/fade_manager.h"

#include <algorithm>
#include <utility>

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/scene/overlay.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/graphic.h"
#include "game/promo/ad_banner.h"
#include "services/ads/game_ad_manager.h"

namespace {

// Progress from 0 to 1: t = 0.5 of an interval of 2 gives 0.25. A zero or negative interval counts
// as complete, which also avoids dividing by zero.
float ratio(double t, double interval) {
    if (interval <= 0) return 1.f;
    return static_cast<float>(std::clamp(t / interval, 0.0, 1.0));
}

double frameTime() { return engine::Engine::current().time().delta_time(); }

}  // namespace

void FadeManager::bind(engine::ClassBinder<FadeManager>& b) {
    b.field("DebugMode", &FadeManager::DebugMode).field("fadeColor", &FadeManager::fadeColor);
}

void FadeManager::awake() {
    // A second instance, such as one in a scene loaded again, destroys its own node; only the
    // first is kept across loads.
    if (Instance() != this) {
        node().destroy();
        return;
    }
    node().tree().keep(&node());
}

void FadeManager::on_overlay(engine::OverlayPainter& painter) {
    if (!isFading) return;
    engine::Color cover = fadeColor;
    // The alpha of fadeColor is overwritten, so only its red, green and blue matter.
    cover.a = fadeAlpha;
    painter.fill_screen(cover);
}

bool FadeManager::LoadScene(const std::string& scene, float interval) {
    auto refuse = [&](const std::string& why) {
        engine::log_warning("FadeManager: " + why + "; LoadScene(\"" + scene + "\") is refused");
        return false;
    };
    if (!engine::Engine::current().scenes().in_build(scene)) return refuse("the build has no such scene");
    if (!inTransition_) {
        StartTransition(scene, interval);
        return true;
    }
    // One change at a time: a second load while the screen darkens would
    // load twice. Once the next scene is in, one more change may wait for
    // its fade-in to end.
    const bool nextSceneIn = fadingIn_ && loadedToken_ == 0;
    // fadingIn_ is already true while the load is pending, so the token decides: it stays non-zero
    // from the connect until OnSceneLoaded() or a failed load clears it.
    if (!nextSceneIn) return refuse("the screen is fading out");
    if (next_) return refuse("LoadScene(\"" + next_->scene + "\") is already waiting");
    next_ = Waiting{scene, interval};
    engine::log("FadeManager: LoadScene(\"" + scene + "\") starts when the fade-in ends");
    return true;
}

void FadeManager::StartTransition(const std::string& scene, float interval) {
    // Must come before the routine starts, because TransScene() copies this number into its guard.
    ++transition_;
    inTransition_ = true;
    OldScene = engine::Engine::current().scenes().active_scene_name();
    // The choice depends on the scene being left, not the one coming: leaving "Game" finds an
    // entry and shows no ad, while leaving a scene outside the list asks for one.
    isInterstitial = std::find(NoInterstitialSceneNames.begin(), NoInterstitialSceneNames.end(), OldScene) ==
                     NoInterstitialSceneNames.end();
    start_routine(TransScene(scene, interval));
    AdBanner::Instance()->BannerHide();
}

engine::Routine FadeManager::TransScene(std::string scene, float interval) {
    // Ends the transition however the routine ends (its owner gone
    // included, hence the weak handle).
    struct TransitionEnd {
        engine::Weak<FadeManager> self;
        int transition;
        ~TransitionEnd() {
            if (FadeManager* fader = self.get(); fader && fader->transition_ == transition && !fader->fadingIn_)
                fader->EndTransition();
        }
    } end{engine::Weak<FadeManager>(this), transition_};
    isFading = true;
    double t = 0;
    // With an interval of 1 and frames of 0.25 s the alpha runs 0, 0.25, 0.5, 0.75, 1, and the
    // loop ends at t = 1.25. An interval of 0 gives one frame at full cover.
    while (t <= interval) {
        fadeAlpha = ratio(t, interval);
        t += frameTime();
        co_await engine::WaitNextFrame{};
    }
    engine::log("TransSceneTransSceneTransScene");
    auto& scenes = engine::Engine::current().scenes();
    engine::Weak<FadeManager> self(this);
    // Connected before load_scene() is called, so the handler is in place however soon the scene
    // reports.
    loadedToken_ = scenes.loaded.connect([self](const std::string& name) {
        if (FadeManager* fader = self.get()) fader->OnSceneLoaded(name);
    });
    // From here the fade-in (or the load's failure) ends the transition.
    fadingIn_ = true;
    if (!scenes.load_scene(scene)) {
        // Nothing will load: lift the cover again rather than leave the
        // player in front of a black screen.
        DisconnectLoaded();
        engine::log_error("FadeManager: the scene \"" + scene + "\" cannot be loaded; staying in \"" +
                          scenes.active_scene_name() + "\"");
        isInterstitial = false;
        start_routine(FadeIn());
    }
}

void FadeManager::DisconnectLoaded() {
    if (loadedToken_ == 0) return;
    // The token is zeroed before the disconnect runs, so a repeated call returns early.
    engine::Engine::current().scenes().loaded.disconnect(std::exchange(loadedToken_, 0));
}

void FadeManager::EndTransition() {
    DisconnectLoaded();
    fadingIn_ = false;
    inTransition_ = false;
}

void FadeManager::OnSceneLoaded(const std::string& scene) {
    // Makes the handler one-shot, and the cleared token lets LoadScene() accept a waiting change
    // from here on.
    DisconnectLoaded();
    engine::log("OnSceneLoadedOnSceneLoaded");
    NowScene = scene;
    if (isInterstitial) {
        GameAdManager::Instance().ShowInterstitial();
        engine::log("Interstitial動画再生できません。");
        isInterstitial = false;
    } else {
        engine::log("インステ動画再生しません。");
    }
    start_routine(FadeIn());
}

engine::Routine FadeManager::FadeIn() {
    // Ends its own transition, not the waiting one it starts at its end.
    struct TransitionEnd {
        engine::Weak<FadeManager> self;
        int transition;
        ~TransitionEnd() {
            if (FadeManager* fader = self.get(); fader && fader->transition_ == transition) fader->EndTransition();
        }
    } end{engine::Weak<FadeManager>(this), transition_};
    double t = 0;
    while (t <= FadeInSeconds) {
        fadeAlpha = 1.f - ratio(t, FadeInSeconds);
        t += frameTime();
        co_await engine::WaitNextFrame{};
    }
    isFading = false;
    // The transition ends before the waiting one starts. If this was number 3, StartTransition()
    // raises transition_ to 4, and the guard above, still holding 3, leaves the new change alone.
    // Emptying next_ in the same step frees the slot for a later request.
    EndTransition();
    if (std::optional<Waiting> next = std::exchange(next_, std::nullopt)) StartTransition(next->scene, next->interval);
}

void FadeManager::FadeOutImage(engine::Graphic* image, float interval) {
    start_routine(FadeOutImageRoutine(image, interval));
}

engine::Routine FadeManager::FadeOutImageRoutine(engine::Weak<engine::Graphic> image, float interval) {
    isFading = true;
    double t = 0;
    while (t <= interval) {
        // The image may be destroyed during the fade; the time still runs out and
        // CompleteFadeOutHandler is still raised.
        if (engine::Graphic* graphic = image.get()) graphic->set_alpha(1.f - ratio(t, interval));
        t += frameTime();
        co_await engine::WaitNextFrame{};
    }
    isFading = false;
    CompleteFadeOutHandler();
}
