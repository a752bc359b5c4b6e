#pragma once
#include <string>
#include "engine/reflect/class_binder.h"
#include "engine/routine/routine.h"
#include "game/flow/singleton.h"

class AppInit;
class OptinTutolial;

// The title's splash: on the first title load of a run it lays the splash
// "AppInitBg" over the title and fades it out once the start-up
// configuration is settled (at once in this game, so after about a second).
// Kept for the whole run; a later title's copy removes itself, so the splash
// shows once per run.
class AdManager : public Singleton<AdManager> {
public:
    static constexpr double RetrySeconds = 1.0;
    static constexpr float SplashFadeSpeed = 0.03f;

    static void bind(engine::ClassBinder<AdManager>& b);

    void awake() override;
    void start() override;

    // Shows the opt-in window and runs the set-up once the player has
    // pressed its button (nothing in this game calls it).
    void OptinWindowShow();

    engine::Weak<engine::Node> AppInitBg;
    engine::Weak<engine::Node> OptinWindowObj;
    bool isAppInit_complete = false;
    bool isadtime = false;
    float addTime = 0;
    float TimeoutSec = 0;
    bool isWebviewComplete = false;
    engine::Weak<engine::Node> AppInitBgObj;
    engine::Weak<engine::Node> AppBg;
    // The engine resource of the opt-in window.
    std::string OptinWindow = "OptinTutorial";
    engine::Weak<OptinTutolial> optintutorial;
    int maxcnt = 2;
    int retrycnt = 0;

private:
    void setUp();
    void startUpCheck();
    engine::Routine configurationWait();
    engine::Routine splashRemoval();
    engine::Routine optinWait();
    bool appInitComplete() const;
};
