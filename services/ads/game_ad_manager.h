#pragma once
#include <functional>
#include <memory>

#include "engine/reflect/class_binder.h"
#include "engine/scene/component.h"
#include "framework/singleton/singleton_mono.h"

// The one way the game asks for ads: the banner, interstitials and rewarded
// videos. Until the ad service with its native back-end is wired in, the
// facade answers as the desktop stub does: every ad that is shown succeeds
// at once and a video is always ready.
class GameAdManager : public com::tavrin::kelvos::SingletonMono<GameAdManager> {
public:
    using Action = std::function<void()>;

    // What the facade asks of an ad back-end.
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
    void ShowBanner();
    void RemoveBanner();
    void ShowInterstitial();
    void ShowVideo(Action tempSuccessAction, Action failAction);
    bool getRewardOK();

    // Puts another back-end in place of the stub (tests record with it).
    void set_back_end(std::unique_ptr<BackEnd> back_end);

    bool isInit = false;

private:
    std::unique_ptr<BackEnd> backEnd;
};
