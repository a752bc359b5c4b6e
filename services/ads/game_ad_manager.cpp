/*
 * Routes the game's ad calls to the test back-end when one is set, otherwise to the plugin
 * KelvosAdMgr picks for that ad kind. Init must come before RequestAds and ShowInterstitial, which
 * return early without it. An ad request also starts a settings fetch, whose reply lands in
 * ApplyAdConfig and sets the interstitial counter and the saved interval that
 * CheckInterstitialTime reads. Interstitials and videos are reported to the tracker from their
 * success callbacks.
 */
#include "services/ads/game_ad_manager.h"

#include <charconv>

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/platform/platform_identity.h"
#include "framework/native/kv_core_utils.h"
#include "framework/prefs/xplayer_prefs.h"
#include "services/ads/kelvos_ad_mgr.h"
#include "services/analytics/kelvos_tracker_mgr.h"
#include "services/publisher/tamsel_ad_adc.h"

using com::tavrin::kelvos::ADAnalyticsType;
using com::tavrin::kelvos::KelvosAdBannerGravity;
using com::tavrin::kelvos::KelvosAdMgr;
using com::tavrin::kelvos::KelvosTrackerMgr;
using com::tavrin::kelvos::XPlayerPrefs;

void GameAdManager::bind(engine::ClassBinder<GameAdManager>& b) {
    b.method("Init", &GameAdManager::Init)
        .method("RequestAds", &GameAdManager::RequestAds)
        .method("FetchAdConfig", &GameAdManager::FetchAdConfig)
        .method("ShowBanner", &GameAdManager::ShowBanner)
        .method("RemoveBanner", &GameAdManager::RemoveBanner)
        .method("ShowInterstitial", &GameAdManager::ShowInterstitial)
        .method("getRewardOK", &GameAdManager::getRewardOK)
        .method("CheckInterstitialTime", &GameAdManager::CheckInterstitialTime);
}

GameAdManager::GameAdManager() = default;

GameAdManager::~GameAdManager() = default;

// Must match the initial values in the header. The saved "inst_interval" preference stays, so
// CheckInterstitialTime still sees an earlier interval.
void GameAdManager::ResetStatics() {
    mDefaultInstCounter = 5;
    inst_interval = 180;
    inst_count = 0;
}

void GameAdManager::ReportShown(int kind) {
    KelvosTrackerMgr::Instance().GetPlugin().OnRecordAdEvent(static_cast<ADAnalyticsType>(kind), true);
}

void GameAdManager::Init() {
    engine::log("GameAdManager init");
    // Set before RequestAds, which would otherwise log an error and return. A second Init requests
    // ads again, although KelvosAdMgr::Init then does nothing.
    isInit = true;
    KelvosAdMgr::Instance().Init();
    RequestAds();
}

void GameAdManager::RequestAds() {
    if (!isInit) {
        engine::log_error("GameAdManager is not init, return");
        return;
    }
    FetchAdConfig();
    engine::log("GameAdManager RequestAds");
    if (backEnd) return;
    auto& ads = KelvosAdMgr::Instance();
    ads.GetBannerPlugin().SetBannerLayout(KelvosAdBannerGravity::BOTTOM, 320, 50);
    ads.GetBannerPlugin().RequestBanner();
    ads.GetInstPlugin().RequestInterstitial();
    ads.GetRewardPlugin().RequestReward();
}

int GameAdManager::ParseServerNumber(const std::string& text) {
    size_t digits = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
    // Empty text, a lone sign and stray characters end here: "", "+" and "12a" give 0. Below,
    // text[0] exists.
    if (digits == text.size() || text.find_first_not_of("0123456789", digits) != std::string::npos) return 0;
    int value = 0;
    // from_chars takes a minus but no plus, so a plus is stepped over: "+12" gives 12 and "-3"
    // gives -3. "99999999999" does not fit an int and gives 0.
    const char* first = text.data() + (text[0] == '+' ? 1 : 0);
    auto [end, error] = std::from_chars(first, text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return 0;
    return value;
}

// Treats the two numbers independently; one that is zero, negative or unreadable leaves the old
// value. A rate of "0" with an interval of "90" keeps the counter and sets the interval to 90. fcm
// is taken over regardless.
void GameAdManager::ApplyAdConfig(const SimpleWebview::WebAdInfo& info) {
    int rate = ParseServerNumber(info.cfg_show_rate);
    int interval = ParseServerNumber(info.inst_interval);
    fcm = info.fcm;
    if (rate > 0) {
        engine::log("[FetchAdConfig] fetch adc info, inst count :" + std::to_string(rate) +
                    ", inst interval :" + std::to_string(interval) +
                    ", bundleID:" + engine::platform::app_identity().identifier +
                    ", channelID:" + KelvosTrackerMgr::Instance().GetChannelID().value_or(""));
        mDefaultInstCounter = rate;
    }
    if (interval > 0) {
        // Saved as well as kept in the static, because CheckInterstitialTime reads the preference.
        XPlayerPrefs::SetInt("inst_interval", interval);
        inst_interval = interval;
    }
}

void GameAdManager::FetchAdConfig() {
    // One request at a time: every ad request asks again, and replies that
    // overtook each other would apply out of order.
    if (fetchInFlight) {
        engine::log("[FetchAdConfig] a request is under way");
        return;
    }
    // A build without the publisher's server asks nothing; that is no error.
    if (!TamselAdAdc::ServerAddress()) {
        engine::log("[FetchAdConfig] no ad server configured");
        return;
    }
    // Raised before the call, so a callback that runs at once can still lower it.
    fetchInFlight = true;
    std::optional<std::string> channel = KelvosTrackerMgr::Instance().GetChannelID();
    // Weak, because the reply may come after this component is gone; the settings are then
    // dropped, while an error is still logged.
    engine::Weak<GameAdManager> self(this);
    TamselAdAdc::FetchTamselAdcInfo(
        engine::platform::app_identity().identifier, channel,
        [self](const SimpleWebview::WebAdInfo& info) {
            if (GameAdManager* me = self.get()) {
                me->fetchInFlight = false;
                me->ApplyAdConfig(info);
            }
        },
        [self](const std::string& err) {
            if (GameAdManager* me = self.get()) me->fetchInFlight = false;
            engine::log_error("[FetchAdConfig] ERROR " + err);
        });
}

void GameAdManager::ShowBanner() {
    engine::log("[GameAdManager]Show Banner ad");
    if (backEnd) backEnd->ShowBanner();
    else KelvosAdMgr::Instance().GetBannerPlugin().ShowBanner();
    ReportShown(static_cast<int>(ADAnalyticsType::BANNER));
}

void GameAdManager::RemoveBanner() {
    engine::log("[GameAdManager]Remove Banner ad");
    if (backEnd) backEnd->HideBanner();
    else KelvosAdMgr::Instance().GetBannerPlugin().HideBanner();
}

void GameAdManager::HideBannerForSeconds(float seconds) {
    engine::log("Hide Banner ad");
    start_routine(HideBannerRoutine(seconds));
}

// Hides on the next frame, then waits the given seconds plus one: 5 brings the banner back about 6
// seconds after it went. backEnd is read again after the waits, so a replacement set meanwhile
// gets the show call.
engine::Routine GameAdManager::HideBannerRoutine(float seconds) {
    co_await engine::WaitNextFrame{};
    if (backEnd) backEnd->HideBanner();
    else KelvosAdMgr::Instance().GetBannerPlugin().HideBanner();
    co_await engine::WaitForSeconds{seconds};
    co_await engine::WaitForSeconds{1};
    if (backEnd) backEnd->ShowBanner();
    else KelvosAdMgr::Instance().GetBannerPlugin().ShowBanner();
}

void GameAdManager::ShowInterstitial() {
    if (!isInit) {
        engine::log("GameAdManager is not init, return");
        return;
    }
    engine::log("Show Interstitial ad");
    // The Android back-end runs this when the ad closes, the stub at once. A failed interstitial
    // records no event.
    Action success = [] { ReportShown(static_cast<int>(ADAnalyticsType::INST)); };
    if (backEnd) backEnd->ShowInterstitial(std::move(success), [] {});
    else KelvosAdMgr::Instance().GetInstPlugin().ShowInterstitial(std::move(success), [] {});
}

void GameAdManager::ShowVideo(Action tempSuccessAction, Action failAction) {
    engine::log("Show video ad");
    if (getRewardOK()) {
        Action success = [tempSuccessAction] {
            ReportShown(static_cast<int>(ADAnalyticsType::VIDEO));
            if (tempSuccessAction) tempSuccessAction();
        };
        Action fail = [failAction] {
            if (failAction) failAction();
        };
        if (backEnd) backEnd->ShowRewardAd(std::move(success), std::move(fail));
        else KelvosAdMgr::Instance().GetRewardPlugin().ShowRewardAd(std::move(success), std::move(fail));
        return;
    }
    // With no video ready, the player is told, ads are requested for a later try, and the caller
    // still gets its failure.
    com::tavrin::kelvos::KVCoreUtils::ShowAlertDialog("网络错误", "暂时无法显示广告，请稍后重试");
    RequestAds();
    if (failAction) failAction();
}

bool GameAdManager::getRewardOK() {
    if (backEnd) return backEnd->IsVideoAdAvaliable();
    return KelvosAdMgr::Instance().GetRewardPlugin().IsVideoAdAvaliable();
}

bool GameAdManager::CheckInterstitialTime() {
    // 60 applies until a server interval has been saved. The comparison is strict: with 60 and a
    // last pass at 100, a call at 160 is refused and one at 161 passes. Passing restarts the wait,
    // whether or not an ad follows.
    int interval = XPlayerPrefs::GetInt("inst_interval", 60);
    float now = static_cast<float>(engine::Engine::current().time().unscaled_time());
    if (now - mTimeLock > interval) {
        mTimeLock = now;
        return true;
    }
    return false;
}

void GameAdManager::ReportCustomEvent(const std::string& eventId,
                                      const std::optional<std::map<std::string, std::string>>& valueMap) {
    // BackEnd has no method for custom events, so they are dropped while one is set.
    if (backEnd) return;
    KelvosAdMgr::Instance().GetRewardPlugin().ReportCustomEvent(eventId, valueMap);
}

void GameAdManager::set_back_end(std::unique_ptr<BackEnd> back_end) { backEnd = std::move(back_end); }
