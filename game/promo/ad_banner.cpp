/*
 * Receives the screens' banner calls; BannerShow alone can reach the ad manager, and the other
 * three bound operations just log.
 */
#include "game/promo/ad_banner.h"

#include "engine/core/log.h"
#include "game/flow/main_controller.h"
#include "services/ads/game_ad_manager.h"

void AdBanner::bind(engine::ClassBinder<AdBanner>& b) {
    b.method("BannerShow", &AdBanner::BannerShow)
        .method("BannerHide", &AdBanner::BannerHide)
        .method("RectBannerShow", &AdBanner::RectBannerShow)
        .method("RectBannerHide", &AdBanner::RectBannerHide);
}

void AdBanner::BannerShow() {
    engine::log("バナー表示");
    // AppInit::Apply sets APPLY_CHECK from the server's reply; while it is true, the call ends
    // with the log line.
    if (!MainController::APPLY_CHECK) GameAdManager::Instance().ShowBanner();
}

void AdBanner::BannerHide() { engine::log("バナー非表示"); }

void AdBanner::RectBannerShow() { engine::log("レクタングルバナー表示"); }

void AdBanner::RectBannerHide() { engine::log("レクタングルバナー非表示"); }
