/*
 * Stands in where no native ads are used, keeping no state and ignoring banner calls and ad
 * requests.
 */
#pragma once
#include "engine/reflect/class_binder.h"
#include "services/ads/kelvos_ad_template.h"

namespace com::tavrin::kelvos::plugin {

// The back-end without a native SDK: every ad is granted at once.
class KelvosAdPCStub : public KelvosAdTemplate {
public:
    static void bind(engine::ClassBinder<KelvosAdPCStub>&) {}

    void Init() override;
    void SetBannerListener(IKelvosAdBannerListener*) override {}
    void SetBannerLayout(KelvosAdBannerGravity, int, int) override {}
    void RequestBanner() override {}
    void RequestInterstitial() override {}
    void RequestReward() override {}
    // Lets GameAdManager::ShowVideo go straight to ShowRewardAd instead of its network-error path.
    bool IsVideoAdAvaliable() override { return true; }
    // The success callback runs inside the call, so callers must be ready for it before they ask.
    void ShowRewardAd(AdAction successCallback, AdAction failCallback) override;
    void ShowInterstitial(AdAction successCallback, AdAction failCallback) override;
    void ShowBanner() override {}
    void HideBanner() override {}
};

}  // namespace com::tavrin::kelvos::plugin
