#include "services/ads/game_ad_manager.h"

#include "engine/core/log.h"
#include "engine/engine.h"
#include "framework/native/kv_core_utils.h"

namespace {

// Grants every ad at once; used wherever no native ad SDK is present.
class StubBackEnd : public GameAdManager::BackEnd {
public:
    bool IsVideoAdAvaliable() override { return true; }
    void ShowRewardAd(GameAdManager::Action success, GameAdManager::Action) override {
        if (success) success();
    }
    void ShowInterstitial(GameAdManager::Action success, GameAdManager::Action) override {
        if (success) success();
    }
    void ShowBanner() override {}
    void HideBanner() override {}
};

}  // namespace

void GameAdManager::bind(engine::ClassBinder<GameAdManager>& b) {
    b.method("Init", &GameAdManager::Init)
        .method("RequestAds", &GameAdManager::RequestAds)
        .method("ShowBanner", &GameAdManager::ShowBanner)
        .method("RemoveBanner", &GameAdManager::RemoveBanner)
        .method("ShowInterstitial", &GameAdManager::ShowInterstitial)
        .method("getRewardOK", &GameAdManager::getRewardOK);
}

GameAdManager::GameAdManager() : backEnd(std::make_unique<StubBackEnd>()) {}

GameAdManager::~GameAdManager() = default;

void GameAdManager::Init() {
    engine::log("GameAdManager init");
    isInit = true;
    RequestAds();
}

void GameAdManager::RequestAds() {
    if (!isInit) {
        engine::log_error("GameAdManager is not init, return");
        return;
    }
    engine::log("GameAdManager RequestAds");
}

void GameAdManager::ShowBanner() {
    engine::log("[GameAdManager]Show Banner ad");
    backEnd->ShowBanner();
}

void GameAdManager::RemoveBanner() {
    engine::log("[GameAdManager]Remove Banner ad");
    backEnd->HideBanner();
}

void GameAdManager::ShowInterstitial() {
    if (!isInit) {
        engine::log("GameAdManager is not init, return");
        return;
    }
    engine::log("Show Interstitial ad");
    backEnd->ShowInterstitial([] {}, [] {});
}

void GameAdManager::ShowVideo(Action tempSuccessAction, Action failAction) {
    engine::log("Show video ad");
    if (backEnd->IsVideoAdAvaliable()) {
        backEnd->ShowRewardAd(std::move(tempSuccessAction), std::move(failAction));
        return;
    }
    com::tavrin::kelvos::KVCoreUtils::ShowAlertDialog("网络错误", "暂时无法显示广告，请稍后重试");
    RequestAds();
    if (failAction) failAction();
}

bool GameAdManager::getRewardOK() { return backEnd->IsVideoAdAvaliable(); }

void GameAdManager::set_back_end(std::unique_ptr<BackEnd> back_end) {
    backEnd = back_end ? std::move(back_end) : std::make_unique<StubBackEnd>();
}
