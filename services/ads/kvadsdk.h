#pragma once
#include <map>
#include <optional>
#include <string>

#include "engine/core/object.h"
#include "engine/reflect/class_binder.h"
#include "engine/scene/component.h"
#include "services/ads/kelvos_ad_template.h"

namespace com::tavrin::kelvos::plugin {

// What the native SDK reports of a shown ad.
class IKVADSDKCallback {
public:
    virtual ~IKVADSDKCallback() = default;
    virtual void onShowSuccessCallback(const std::string& text) = 0;
    virtual void onShowFailedCallback(const std::string& text) = 0;
    virtual void onADCompleteCallback(const std::string& text) = 0;
    virtual void onADClickCallback(const std::string& text) = 0;
    virtual void onADCloseCallback(const std::string& text) = 0;
};

// What it reports of the banner; no class listens.
class IKVADSDKBannerCallback {
public:
    virtual ~IKVADSDKBannerCallback() = default;
    virtual void onBannerLoaded(const std::string& text) = 0;
    virtual void onBannerShow(const std::string& text) = 0;
    virtual void onBannerClose(const std::string& text) = 0;
    virtual void onBannerError(const std::string& text) = 0;
};

// The system's side of the native ad bridge: a persistent component on the
// object "KVADHostMgr". Each request is a call on the Java bridge class;
// the SDK answers with messages to this object, one text argument each.
//
// The callbacks of a shown ad are one-shot: the first close or failure runs
// one of them and clears both, so a repeated message runs nothing twice.
// They are kept by ad kind, and the text argument of those messages may name
// the kind ("interstitial" or "video", as the desktop SDK sends it): a
// message runs the callbacks of its own kind (of the kind last asked for
// when it names none), and one whose kind waits for nothing belongs to an
// earlier ad and runs nothing. While a rewarded video is under way an
// interstitial is refused (its failure runs at once), so that nothing comes
// between the video and its reward.
class KVADSDK : public engine::Component, public IKVADSDKCallback {
public:
    static constexpr const char* MGR_CLASS_NAME = "com.tavrin.kelvos_adsdk.kvadsdkhostbridge.HostBridge";
    static constexpr const char* OBJECT_NAME = "KVADHostMgr";
    static constexpr const char* KIND_INTERSTITIAL = "interstitial";
    static constexpr const char* KIND_VIDEO = "video";

    enum class KVADBannerGravity { TOP = 48, BOTTOM = 87 };

    static void bind(engine::ClassBinder<KVADSDK>& b);

    static KVADSDK& Instance();
    static bool Initialized();

    void Initialize();
    void EnableDebugOutput();
    void ReportCustomEvent(const std::string& eventId, const std::optional<std::map<std::string, std::string>>& map);
    void ShowInterstitialAd(AdAction successCallback, AdAction failCallback);
    void ShowInterstitialAdWithTimeInterval(AdAction successCallback, AdAction failCallback);
    void ShowVideoAd(AdAction successCallback, AdAction failCallback);
    void ShowTestPanel();
    void SetBannerLayoutGravity(int gravity);
    void ShowBannerAd();
    void HideBannerAd();
    void SetBannerListener(IKVADSDKBannerCallback* listener) { bannerListener = listener; }

    void onShowSuccessCallback(const std::string& text) override;
    void onShowFailedCallback(const std::string& text) override;
    void onADCompleteCallback(const std::string& text) override;
    void onADClickCallback(const std::string& text) override;
    void onADCloseCallback(const std::string& text) override;
    void onBannerLoadedCallback(const std::string& text);
    void onBannerShowCallback(const std::string& text);
    void onBannerCloseCallback(const std::string& text);
    void onBannerErrorCallback(const std::string& text);

    // Whether a shown ad's callbacks wait for its close or failure.
    bool HasPendingCallbacks() const { return !pending_.empty(); }

    void awake() override;
    void on_enable() override;
    void on_destroy() override;

    bool m_bInitialized = false;

private:
    template <class... A>
    static void CallBridge(const char* method, A&&... args);
    void Ask(const char* kind, const char* method, AdAction successCallback, AdAction failCallback);
    // The stored pair, taken out, when the message belongs to the ad last asked for.
    bool TakeFor(const std::string& text, AdAction& success, AdAction& fail);

    static engine::Weak<KVADSDK>& s_instance();

    struct Callbacks {
        AdAction success;
        AdAction fail;
    };
    bool RefuseDuringVideo(AdAction& failCallback);

    std::map<std::string, Callbacks> pending_;  // by ad kind
    std::string lastKind;
    IKVADSDKBannerCallback* bannerListener = nullptr;
};

}  // namespace com::tavrin::kelvos::plugin
