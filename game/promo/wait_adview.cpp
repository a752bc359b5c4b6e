/*
 * Runs a one-shot timer on frame time: StartPauseAds() arms it, update() counts while it is armed,
 * and when the wait is over it disarms, asks for the interstitial and hides the node.
 */
#include "game/promo/wait_adview.h"

#include "engine/core/log.h"
#include "engine/engine.h"
#include "services/ads/game_ad_manager.h"

void WaitAdview::bind(engine::ClassBinder<WaitAdview>& b) {
    b.field("addTime", &WaitAdview::addTime)
        .field("isadtime", &WaitAdview::isadtime)
        .method("StartPauseAds", &WaitAdview::StartPauseAds);
}

// Arming again while armed keeps the first arming's count.
void WaitAdview::StartPauseAds() {
    engine::log("StartPauseAds");
    isadtime = true;
}

void WaitAdview::start() { engine::log(std::string("WaitAdview isadtime === ") + (isadtime ? "true" : "false")); }

void WaitAdview::update() {
    if (!isadtime) return;
    addTime += static_cast<float>(engine::Engine::current().time().delta_time());
    if (!engine::Time::due(addTime, WaitSeconds)) return;
    isadtime = false;
    GameAdManager::Instance().ShowInterstitial();
    node().set_active(false);
    // Without this reset the next arming would start from the old total and be due at once.
    addTime = 0;
}
