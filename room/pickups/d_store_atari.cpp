/*
 * Sends a tap on the door through a check that may show an ad, then pushes the window w_d_store.
 * The two stored values are read once, in start, and CheckInterAd decides from these copies. Each
 * path through CheckInterAd calls push exactly once.
 */
#include "room/pickups/d_store_atari.h"

#include "engine/core/log.h"
#include "engine/scene/scene_tree.h"
#include "game/flow/main_controller.h"
#include "game/flow/preference_keys.h"
#include "game/promo/wait_adview.h"
#include "game/ui/upwin_controller.h"
#include "room/pickups/hit_area_button.h"
#include "services/ads/game_ad_manager.h"

void d_store_atari::bind(engine::ClassBinder<d_store_atari>& b) {
    b.inject("upwinController", &d_store_atari::upwinController).method("CheckInterAd", &d_store_atari::CheckInterAd);
}

void d_store_atari::start() {
    hit_area::onClick(*this, &d_store_atari::CheckInterAd);
    if (engine::Node* ui = node().tree().find("UI")) WaitAdView = ui->find_child("WaitAdview");
    isRestranAd = PreferenceKeys::RESTRANADS.read();
    ads_restrant = PreferenceKeys::ADS_RESTRANT.read();
}

void d_store_atari::CheckInterAd() {
    engine::log("ads_restrant === " + std::to_string(ads_restrant));
    if (ads_restrant == 1) {
        engine::log("レストランAds表示します");
        // With ads_restrant 1, isRestranAd 9 leads on to the ad; one showing sets it to 1, so the
        // next tap goes straight to the push at the end.
        if (isRestranAd == 9 && !MainController::APPLY_CHECK) {
            if (!GameAdManager::Instance().getRewardOK()) {
                engine::log("インタースティシャル動画在庫なし");
                // The return below keeps the final push from opening the window twice. isRestranAd
                // stays 9, so a later tap can still show the ad.
                push();
                GameAdManager::Instance().RequestAds();
                return;
            }
            showFirstVisitAd();
        }
    }
    push();
}

// Without the wait view no interstitial can follow, so the first visit is
// not used up: the restaurant still opens and a later tap tries again.
void d_store_atari::showFirstVisitAd() {
    auto* view = WaitAdView ? WaitAdView->get_component<WaitAdview>() : nullptr;
    if (!view) {
        engine::log_error("d_store_atari/CheckInterAd: （例外）「UI/WaitAdview」がありません。");
        return;
    }
    WaitAdView->set_active(true);
    view->StartPauseAds();
    // The stored value serves later starts, the member further taps on this same area.
    PreferenceKeys::RESTRANADS.write(1);
    isRestranAd = 1;
    engine::log("レストラん初回なのでインステ出します");
}

void d_store_atari::push() {
    if (upwinController) upwinController->push("w_d_store");
}
