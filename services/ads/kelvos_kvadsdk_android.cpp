/*
 * Passes ad calls on to the KVADSDK singleton, which holds the callbacks until the native side
 * answers. Apart from Init, the methods let an error of the bridge reach their caller.
 */
#include "services/ads/kelvos_kvadsdk_android.h"

#include "engine/core/log.h"
#include "framework/system/kelvos_system.h"
#include "services/ads/kvadsdk.h"

namespace com::tavrin::kelvos::plugin {

void KelvosKVADSDKAndroid::bind(engine::ClassBinder<KelvosKVADSDKAndroid>& b) {
    // Bound by name because these two are called by messages from the native side.
    b.method("SEND_GAME_PAUSE", &KelvosKVADSDKAndroid::SEND_GAME_PAUSE)
        .method("SEND_GAME_LIVE", &KelvosKVADSDKAndroid::SEND_GAME_LIVE);
}

void KelvosKVADSDKAndroid::Init() {
    if (m_bInitialized) return;
    try {
        KVADSDK::Instance().Initialize();
        // Set after Initialize has returned, so a throw leaves it false. When one component serves
        // all three kinds, KelvosAdMgr::Init thereby tries again with the next kind.
        m_bInitialized = true;
    } catch (const std::exception& e) {
        engine::log_error(std::string("[KelvosKVADSDKAndroid::Init] ") + e.what());
    }
}

void KelvosKVADSDKAndroid::SetBannerLayout(KelvosAdBannerGravity gravity, int, int) {
    // The bridge takes the gravity alone; width and height are dropped.
    KVADSDK::Instance().SetBannerLayoutGravity(gravity == KelvosAdBannerGravity::TOP ? 48 : 87);
}

void KelvosKVADSDKAndroid::ShowRewardAd(AdAction successCallback, AdAction failCallback) {
    KVADSDK::Instance().ShowVideoAd(std::move(successCallback), std::move(failCallback));
}

void KelvosKVADSDKAndroid::ShowInterstitial(AdAction successCallback, AdAction failCallback) {
    KVADSDK::Instance().ShowInterstitialAd(std::move(successCallback), std::move(failCallback));
}

void KelvosKVADSDKAndroid::ShowBanner() { KVADSDK::Instance().ShowBannerAd(); }

void KelvosKVADSDKAndroid::HideBanner() { KVADSDK::Instance().HideBannerAd(); }

void KelvosKVADSDKAndroid::ReportCustomEvent(const std::string& eventId,
                                             const std::optional<std::map<std::string, std::string>>& valueMap) {
    KVADSDK::Instance().ReportCustomEvent(eventId, valueMap);
}

void KelvosKVADSDKAndroid::SEND_GAME_PAUSE() {
    // Skips the call when the game is already paused, whoever paused it.
    if (KelvosSystem::IsGamePause()) return;
    KelvosSystem::SetGamePauseActive(true);
}

void KelvosKVADSDKAndroid::SEND_GAME_LIVE() { KelvosSystem::SetGamePauseActive(false); }

}  // namespace com::tavrin::kelvos::plugin
