#pragma once
#include "engine/reflect/class_binder.h"
#include "services/ads/kelvos_ad_template.h"

namespace com::tavrin::kelvos::plugin {

// The Android back-end: forwards every ad to the native ad bridge, and
// pauses and resumes the game when the native SDK says so.
class KelvosKVADSDKAndroid : public KelvosAdTemplate {
public:
    static void bind(engine::ClassBinder<KelvosKVADSDKAndroid>& b);

    // Once per component. An error of the bridge is logged and the start-up
    // goes on (a later Init tries again).
    void Init() override;
    void SetBannerListener(IKelvosAdBannerListener*) override {}
    void SetBannerLayout(KelvosAdBannerGravity gravity, int width, int height) override;
    void RequestBanner() override {}
    void RequestInterstitial() override {}
    void RequestReward() override {}
    bool IsVideoAdAvaliable() override { return true; }
    void ShowRewardAd(AdAction successCallback, AdAction failCallback) override;
    void ShowInterstitial(AdAction successCallback, AdAction failCallback) override;
    void ShowBanner() override;
    void HideBanner() override;
    void ReportCustomEvent(const std::string& eventId,
                           const std::optional<std::map<std::string, std::string>>& valueMap) override;

    // A second pause while paused changes nothing.
    void SEND_GAME_PAUSE();
    void SEND_GAME_LIVE();

    bool m_bInitialized = false;
};

}  // namespace com::tavrin::kelvos::plugin
