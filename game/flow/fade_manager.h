#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/signal.h"
#include "engine/reflect/class_binder.h"
#include "engine/scene/component.h"
#include "game/flow/singleton.h"

namespace engine {
class Graphic;
}

// Every scene change after the boot goes through here: the screen darkens to
// the cover colour over the given time, the next scene loads, and the cover
// lifts over one second. Kept for the whole run, so a transition goes on
// across the load. It also fades a single image out on request.
class FadeManager : public Singleton<FadeManager> {
public:
    static constexpr double FadeInSeconds = 1.0;

    static void bind(engine::ClassBinder<FadeManager>& b);

    void awake() override;
    void on_overlay(engine::OverlayPainter& painter) override;

    // True when the change is under way or will start once the fade-in
    // now running ends; false (logged) when it is refused: while the screen
    // darkens or the next scene loads, when another change already waits,
    // or when the build has no such scene. Callers lock their buttons only
    // once it is accepted.
    bool LoadScene(const std::string& scene, float interval);
    void FadeOutImage(engine::Graphic* image, float interval);

    std::string NowScene;
    std::string OldScene;
    std::vector<std::string> NoInterstitialSceneNames{"TitleScene", "Game", "EndingScene"};
    bool isInterstitial = false;
    bool DebugMode = false;
    float fadeAlpha = 0;
    bool isFading = false;
    engine::Color fadeColor{0, 0, 0, 1};
    engine::Signal<> CompleteFadeOutHandler;

private:
    engine::Routine TransScene(std::string scene, float interval);
    engine::Routine FadeIn();
    engine::Routine FadeOutImageRoutine(engine::Weak<engine::Graphic> image, float interval);
    void OnSceneLoaded(const std::string& scene);
    void DisconnectLoaded();
    void EndTransition();
    void StartTransition(const std::string& scene, float interval);

    struct Waiting {
        std::string scene;
        float interval;
    };

    int loadedToken_ = 0;
    int transition_ = 0;         // counts the changes started
    bool inTransition_ = false;  // from LoadScene to the end of its fade-in
    bool fadingIn_ = false;      // the load is asked for; the fade-in ends it
    std::optional<Waiting> next_;  // asked for during the fade-in
};
