/*
 * Starts the game's services and counts its launches. awake settles which instance lives, runs
 * each start-up step in order and schedules fcm, which starts the protection kit and calls Login;
 * a successful login starts TryRateStars, which picks the rating prompt, the panel or neither from
 * the stored launch count. The callbacks given to the kit and to the app state hold weak
 * references, because their holders may outlive the component. The live instance and the counted
 * flag are static, so they outlast any one component until ResetStatics.
 */
#include "services/publisher/tamsel_rec.h"

#include <algorithm>
#include <exception>

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/net/network_reachability.h"
#include "engine/platform/platform_identity.h"
#include "engine/scene/node.h"
#include "engine/scene/scene_tree.h"
#include "framework/native/kelvos_app_rate.h"
#include "framework/native/kv_core_utils.h"
#include "framework/prefs/xplayer_prefs.h"
#include "framework/system/kelvos_system.h"
#include "framework/system/kv_app_state.h"
#include "services/ads/game_ad_manager.h"
#include "services/analytics/kelvos_tracker_mgr.h"
#include "services/publisher/simple_webview.h"

using namespace com::tavrin::kelvos;
using com::tavrin::kvguard::PlayGuardKit;

namespace {

// The running application's identifier (GameConsts.BUNDLE_ID).
const std::string& bundle_id() { return engine::platform::app_identity().identifier; }

// One start-up step: a failing one is logged and the next still runs.
template <class Fn>
void step(const char* what, Fn&& fn) {
    // Only exceptions derived from std::exception are held back here; anything else still leaves
    // awake or the quit path.
    try {
        fn();
    } catch (const std::exception& e) {
        engine::log_error(std::string("TamselRec/Awake: ") + what + " failed: " + e.what());
    }
}

}  // namespace

// What the kit holds: forwards to the bootstrap while it lives.
class TamselRec::KitCallback : public com::tavrin::kvguard::IPlayGuardCallback {
public:
    explicit KitCallback(TamselRec* rec) : rec_(rec) {}
    void onPlayGuardResult(int resultCode, const std::string& msg) override {
        if (auto* rec = rec_.get()) rec->onPlayGuardResult(resultCode, msg);
    }
    void onQuitGameProcess() override {
        // A quit request must work even after the bootstrap is gone, so the engine is then asked
        // directly.
        if (auto* rec = rec_.get()) rec->onQuitGameProcess();
        else engine::Engine::current().quit();
    }

private:
    engine::Weak<TamselRec> rec_;
};

void TamselRec::bind(engine::ClassBinder<TamselRec>& b) {
    // awake passes this same string to invoke, so the two have to change together.
    b.method("fcm", &TamselRec::fcm)
        .method("Login", &TamselRec::Login)
        .method("OnGameRefocused", &TamselRec::OnGameRefocused)
        .method("ShowBanner", &TamselRec::ShowBanner)
        .method("DeleteAllRealName", &TamselRec::DeleteAllRealName)
        .method("onQuitGameProcess", &TamselRec::onQuitGameProcess);
}

TamselRec* TamselRec::Instance() {
    // An instance already marked for destruction does not count as live, so the tree is searched
    // instead.
    if (auto* rec = _rec.get(); rec && !rec->destroy_pending()) return rec;
    if (auto* found = engine::Engine::current().tree().find_object_of_type<TamselRec>()) return found;
    engine::log_error("TamselRec is nothing");
    return nullptr;
}

void TamselRec::ResetStatics() {
    _rec.reset();
    counted_ = false;
    app_start_times = 0;
}

void TamselRec::awake() {
    // On the first start _rec is empty and the search in Instance() finds this very component. A
    // second copy, for example after the scene is loaded again, gets the kept one instead and
    // removes its own node before starting anything.
    if (Instance() != this) {
        node().destroy();
        return;
    }
    _rec = this;
    engine::Engine::current().tree().keep(&node());
    // Created before fcm is scheduled, because fcm hands it to the kit.
    callback_ = std::make_shared<KitCallback>(this);

    step("KelvosSystem.InitAllSystem", [] { KelvosSystem::InitAllSystem(); });
    step("XPlayerPrefs.Init", [] { XPlayerPrefs::Init(); });
    step("KelvosAppRate.Init", [] { KelvosAppRate::Init(); });
    engine::Weak<TamselRec> self(this);
    step("KVAppState", [self] {
        KVAppState::Instance().Initialize();
        KVAppState::Instance().BindEvent_OnGameIsFocused(
            [self] {
                if (auto* rec = self.get()) rec->OnGameRefocused();
            },
            REFOCUS_BINDING);
    });
    step("GameAdManager.Init", [] { GameAdManager::Instance().Init(); });
    invoke("fcm", FCM_DELAY);
}

void TamselRec::on_destroy() {
    // A duplicate removed by awake must not clear the reference to the surviving instance, hence
    // the comparison.
    if (_rec.get() == this) _rec.reset();
}

void TamselRec::onPlayGuardResult(int, const std::string&) {}

void TamselRec::onQuitGameProcess() {
    // The native quit may end the process at once: the framework's
    // preferences are written first, and where the native quit cannot be
    // called the engine quits in order (every store saved).
    step("XPlayerPrefs.Save", [] { XPlayerPrefs::Save(); });
    try {
        KVCoreUtils::ExecApplicationQuit();
    } catch (const std::exception& e) {
        engine::log_error(std::string("TamselRec/onQuitGameProcess: the native quit failed: ") + e.what());
    }
    auto& engine = engine::Engine::current();
    // The engine is asked only when no quit is pending yet, so a request already made is not
    // repeated.
    if (!engine.quit_requested()) engine.quit();
}

void TamselRec::fcm() {
    // With ShowFcm off, neither the kit nor the login starts, so this path counts no launch.
    if (!KVCoreUtils::GetGameConf().ShowFcm) return;
    try {
        PlayGuardKit::init(bundle_id(), callback_);
    } catch (const std::exception& e) {
        engine::log_error(std::string("TamselRec/fcm: the protection kit could not start: ") + e.what());
        // Login is skipped when the kit did not start, and the launch stays uncounted.
        return;
    }
    Login();
}

void TamselRec::Login() {
    engine::Weak<TamselRec> self(this);
    PlayGuardKit::login(std::make_shared<com::tavrin::kvguard::view::SrvLoginListener>(
        [self](const auto&) {
            if (auto* rec = self.get()) rec->start_routine(rec->TryRateStars());
        },
        [](const std::string&) { engine::log_warning("登陆失败"); }));
}

engine::Routine TamselRec::TryRateStars() {
    // Tested before counted_ is set, so a launch that is offline at the first login can still be
    // counted by a later one in the same run.
    if (!engine::network_reachable()) co_return;
    // A login can succeed more than once in a run (a retry, a new login):
    // the launch is counted once.
    if (counted_) co_return;
    // Set before the wait: a second login during those two seconds would otherwise start a second
    // count.
    counted_ = true;
    co_await engine::WaitForSeconds{COUNTER_DELAY};
    // A stored value out of range (an edited file) counts from the nearest bound.
    int n = std::clamp(XPlayerPrefs::GetInt(LAUNCH_COUNT_KEY, 0), 0, MAX_LAUNCH_COUNT) + 1;
    // Holds the value before the cap: with 100 stored, this becomes 101 while 100 is written back.
    app_start_times = n;
    if (n > 2) {
        try {
            // Launches 1 and 2 show nothing, 3 to 5 open the panel, 6 and 7 ask for a rating, and
            // from 8 on the panel opens again. A failure is caught so that the count below is
            // still saved.
            if (n < 6 || n > 7) ShowTamselAd();
            else KelvosAppRate::ShowRateApp();
        } catch (const std::exception& e) {
            engine::log_error(std::string("TamselRec/TryRateStars: ") + e.what());
        }
    }
    n = std::min(n, MAX_LAUNCH_COUNT);
    XPlayerPrefs::SetInt(LAUNCH_COUNT_KEY, n);
    XPlayerPrefs::Save();
    engine::log("app start times" + std::to_string(n));
}

void TamselRec::ShowTamselAd() {
    SimpleWebview::ShowWebviewInformation(bundle_id(), KelvosTrackerMgr::Instance().GetChannelID().value_or(""),
                                          engine::platform::runtime_platform(), [] {});
}

void TamselRec::OnGameRefocused() {
    ++count;
    // The first refocus is only counted. The second one outside the editor passes and sets
    // isShownAd, which turns later ones away.
    if (count < 2 || isShownAd || engine::platform::is_editor()) return;
    engine::log("OnGameRefocused");
    isShownAd = true;
}

void TamselRec::ShowBanner() { GameAdManager::Instance().ShowBanner(); }

void TamselRec::DeleteAllRealName() { PlayGuardKit::DeleteData(); }
