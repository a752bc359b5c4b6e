/*
 * Lays a splash over the title scene and takes it away once start-up is settled. The first
 * instance in a run survives scene loads and starts two polling routines: one gives up on the
 * configuration after a bounded number of waits, the other waits for the outcome and hands the
 * splash to a fader. They share no handle and meet only through the completion flags. The opt-in
 * path ends in the same set-up.
 */
#include "game/promo/ad_manager.h"

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_tree.h"
#include "game/flow/my_fade.h"
#include "game/flow/preference_keys.h"
#include "game/flow/resources.h"
#include "game/promo/app_init.h"
#include "game/ui/optin_tutolial.h"

namespace {

std::string flag(bool b) { return b ? "True" : "False"; }

engine::Node* findUi() { return engine::Engine::current().tree().find("UI"); }

}  // namespace

void AdManager::bind(engine::ClassBinder<AdManager>& b) {
    b.field("AppInitBg", &AdManager::AppInitBg)
        .field("OptinWindowObj", &AdManager::OptinWindowObj)
        .field("OptinWindow", &AdManager::OptinWindow)
        .field("maxcnt", &AdManager::maxcnt)
        .method("OptinWindowShow", &AdManager::OptinWindowShow);
}

void AdManager::awake() {
    // On a later title load the cached instance is the kept one, so the new copy destroys its own
    // object before any set-up runs.
    if (Instance() != this) {
        node().destroy();
        return;
    }
    if (engine::Engine::current().scenes().active_scene_name() == "TitleScene") setUp();
}

void AdManager::setUp() {
    engine::Node* ui = findUi();
    // With no "UI" node the splash becomes a root. If the template cannot be made, the rest still
    // runs and the removal finds an empty handle.
    if (engine::Node* splash = resources::Instantiate("AppInitBg", ui)) {
        splash->rect().anchored_position = {0, 0};
        AppInitBgObj = splash;
        engine::log("AppInitBg を貼り付け");
    }
    node().tree().keep(&node());
    startUpCheck();
}

void AdManager::startUpCheck() {
    engine::log("AppTracking Complete === true");
    // Set-up can run again after the opt-in window; an existing AppInit then prevents a second
    // configuration wait, while the splash removal starts each time.
    if (!get_component<AppInit>()) {
        node().add_component<AppInit>();
        start_routine(configurationWait());
    }
    start_routine(splashRemoval());
}

void AdManager::start() {
    isadtime = true;
    engine::log("タイムアウト Webview チェック終了");
    isWebviewComplete = true;
}

bool AdManager::appInitComplete() const {
    AppInit* init = get_component<AppInit>();
    return init && init->isComplete;
}

engine::Routine AdManager::configurationWait() {
    while (!appInitComplete()) {
        co_await engine::WaitForSeconds{RetrySeconds};
        engine::log("サーバーからのレスポンス待機中");
        // The test comes before the increment: with maxcnt 2 and retrycnt from 0, the fourth wait
        // sees 3 > 2 and gives up, after about four seconds.
        if (retrycnt > maxcnt) {
            engine::log("******サーバーへの接続不可******");
            engine::log("リトライが2回超えたから通信停止 広告作成");
            isAppInit_complete = true;
            // Giving up overwrites limits stored earlier with MainController's current values.
            PreferenceKeys::PAUSE_LIMIT_SECOUND.write(MainController::PAUSELIMITSECOUND);
            PreferenceKeys::MENU_LIMIT_SECOUND.write(MainController::MENULIMITSECOUND);
            PreferenceKeys::MENU_LIMIT_COUNT.write(MainController::MENULIMITCOUNT);
            co_return;
        }
        ++retrycnt;
    }
    engine::log("******サーバーへの接続SUCESS******");
}

// The splash belongs to the title scene: when the player has left the title
// before the removal, it is gone and nothing is added to it.
engine::Routine AdManager::splashRemoval() {
    for (;;) {
        engine::log("DestroyInitBgDestroyInitBgDestroyInitBg");
        engine::log("isAppInit_completee == " + flag(isAppInit_complete));
        engine::log("AppInitAppInitAppInit == " + flag(appInitComplete()));
        // Giving up is enough alone; a completed configuration also needs the flag that start()
        // sets.
        if (isAppInit_complete || (appInitComplete() && isWebviewComplete)) break;
        co_await engine::WaitForSeconds{RetrySeconds};
    }
    engine::log("削除開始");
    engine::Node* splash = AppInitBgObj.get();
    if (!splash) {
        engine::log("AdManager/splashRemoval: （例外・通常）スプラッシュはすでにありません。");
        co_return;
    }
    auto* fader = splash->add_component<myFade>();
    // At 0.03 a frame, a full fade takes about 34 frames.
    fader->speed = SplashFadeSpeed;
    fader->isFinishDestroy = true;
    fader->isFadeOut = true;
}

void AdManager::OptinWindowShow() {
    engine::Node* window = resources::Instantiate(OptinWindow, findUi());
    if (!window) return;
    window->rect().anchored_position = {0, 0};
    OptinWindowObj = window;
    optintutorial = window->get_component<OptinTutolial>();
    start_routine(optinWait());
}

engine::Routine AdManager::optinWait() {
    co_await engine::WaitForSeconds{0.1};
    for (;;) {
        OptinTutolial* optin = optintutorial.get();
        // A window that has gone, or never had the component, counts as finished, so set-up still
        // follows.
        if (!optin || optin->isOptinTutolialComplete) break;
        engine::log("オプトインチュートリアル未完了");
        co_await engine::WaitForSeconds{0.5};
    }
    engine::log("オプトインチュートリアル完了");
    if (engine::Node* window = OptinWindowObj.get()) window->destroy();
    setUp();
}
