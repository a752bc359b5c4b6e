/*
 * Defines what the ad service asks of a back-end, so that banner, interstitial and video calls
 * look the same whichever component serves them. The show calls take a success and a failure
 * action, which a back-end may run during the call or later.
 */
#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/scene/component.h"

namespace com::tavrin::kelvos {

using AdAction = std::function<void()>;

// Where the banner sits.
enum class KelvosAdBannerGravity { TOP = 48, BOTTOM = 87 };

// What a banner reports; no class listens.
class IKelvosAdBannerListener {
public:
    virtual ~IKelvosAdBannerListener() = default;
    virtual void OnBannerLoaded(const std::string& result) = 0;
    virtual void OnBannerFailed(const std::string& result) = 0;
    virtual void OnBannerClosed(const std::string& result) = 0;
    virtual void OnBannerClicked(const std::string& result) = 0;
};

// An ad back-end as the ad service uses it.
class IKelvosAdTemplate {
public:
    virtual ~IKelvosAdTemplate() = default;
    // May be called several times on one object, since a single component can serve more than one
    // ad kind.
    virtual void Init() = 0;
    virtual void SetBannerListener(IKelvosAdBannerListener* adBannerListener) = 0;
    virtual void SetBannerLayout(KelvosAdBannerGravity gravity, int width, int height) = 0;
    virtual void RequestBanner() = 0;
    virtual void RequestInterstitial() = 0;
    virtual void RequestReward() = 0;
    virtual bool IsVideoAdAvaliable() = 0;
    // Either callback may be empty, so an implementation checks before running it.
    virtual void ShowRewardAd(AdAction successCallback, AdAction failCallback) = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
};

// The abstract back-end: a component on the ad service's object.
class KelvosAdTemplate : public engine::Component, public IKelvosAdTemplate {
public:
    void SetBannerAvaliable(bool couldShow) { couldShowBanner = couldShow; }
    void SetInterstitialAvaliable(bool couldShow) { couldShowInterstitial = couldShow; }
    bool CouldShowBanner() const { return couldShowBanner; }
    bool CouldShowInterstitial() const { return couldShowInterstitial; }

    virtual void ShowInterstitial(AdAction successCallback, AdAction failCallback) = 0;
    // Does nothing by default, so a back-end without event reporting, such as the stub, need not
    // override it.
    virtual void ReportCustomEvent(const std::string& /*eventId*/,
                                   const std::optional<std::map<std::string, std::string>>& /*valueMap*/) {}

protected:
    // Both flags start true, so a back-end that sets neither counts as able to show.
    bool couldShowBanner = true;
    bool couldShowInterstitial = true;
};

}  // namespace com::tavrin::kelvos
