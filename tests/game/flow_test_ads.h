#pragma once
#include <memory>

#include "services/ads/game_ad_manager.h"

namespace flow_test {

// An ad back-end that counts what it was asked and answers as told.
struct RecordingAds : GameAdManager::BackEnd {
    bool videoReady = true;
    int interstitials = 0;
    int videos = 0;
    int banners = 0;

    bool IsVideoAdAvaliable() override { return videoReady; }
    void ShowRewardAd(GameAdManager::Action success, GameAdManager::Action) override {
        ++videos;
        if (success) success();
    }
    void ShowInterstitial(GameAdManager::Action success, GameAdManager::Action) override {
        ++interstitials;
        if (success) success();
    }
    void ShowBanner() override { ++banners; }
    void HideBanner() override {}
};

// Puts a recording back-end under an initialised facade; the facade owns it.
inline RecordingAds& installRecordingAds() {
    auto ads = std::make_unique<RecordingAds>();
    RecordingAds& ref = *ads;
    GameAdManager& facade = GameAdManager::Instance();
    facade.set_back_end(std::move(ads));
    facade.Init();
    return ref;
}

}  // namespace flow_test
