#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/reflect/class_binder.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "framework/singleton/singleton_mono.h"
#include "services/publisher/simple_webview.h"

// The one way the game asks for ads: a banner at the bottom of the screen,
// interstitials, and rewarded videos with success and failure callbacks,
// over the ad service's back-ends. Each ad request also fetches the
// publisher's ad settings; shown ads are reported to the trackers.
class GameAdManager : public com::tavrin::kelvos::SingletonMono<GameAdManager> {
public:
    using Action = std::function<void()>;

    // Tests: what the facade asks of a back-end, to stand in for the ad
    // service's back-ends of all three kinds.
    class BackEnd {
    public:
        virtual ~BackEnd() = default;
        virtual bool IsVideoAdAvaliable() = 0;
        virtual void ShowRewardAd(Action success, Action fail) = 0;
        virtual void ShowInterstitial(Action success, Action fail) = 0;
        virtual void ShowBanner() = 0;
        virtual void HideBanner() = 0;
    };

    static void bind(engine::ClassBinder<GameAdManager>& b);

    GameAdManager();
    ~GameAdManager() override;

    void Init();
    void RequestAds();
    void FetchAdConfig();
    void ShowBanner();
    void RemoveBanner();
    void HideBannerForSeconds(float seconds);
    void ShowInterstitial();
    void ShowVideo(Action tempSuccessAction, Action failAction);
    bool getRewardOK();
    bool CheckInterstitialTime();
    static int InstCounter() { return mDefaultInstCounter; }
    void ReportCustomEvent(const std::string& eventId,
                           const std::optional<std::map<std::string, std::string>>& valueMap);

    // The reply of the publisher's server as the settings take it.
    void ApplyAdConfig(const SimpleWebview::WebAdInfo& info);
    // A server number: an optional sign and decimal digits that fit an int;
    // anything else counts as 0.
    static int ParseServerNumber(const std::string& text);

    // Tests: a back-end in place of the ad service's (nullptr: the service's again).
    void set_back_end(std::unique_ptr<BackEnd> back_end);
    // Back to the statics of a fresh run (tests).
    static void ResetStatics();

    bool isInit = false;
    float mTimeLock = 0;
    bool fcm = true;
    static inline int mDefaultInstCounter = 5;
    static inline int inst_interval = 180;
    static inline int inst_count = 0;

    // Whether an ad-settings request is under way (one at a time).
    bool fetchInFlight = false;

private:
    engine::Routine HideBannerRoutine(float seconds);
    static void ReportShown(int kind);

    std::unique_ptr<BackEnd> backEnd;
};
