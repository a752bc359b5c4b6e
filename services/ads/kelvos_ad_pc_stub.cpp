/*
 * Grants interstitials and rewarded videos by running the success callback before the show call
 * returns; the failure callback is dropped.
 */
#include "services/ads/kelvos_ad_pc_stub.h"

#include "engine/core/log.h"

namespace com::tavrin::kelvos::plugin {

void KelvosAdPCStub::Init() { engine::log_warning("[KelvosAdPCStub::Init] Init KelvosAdPCStub"); }

void KelvosAdPCStub::ShowRewardAd(AdAction successCallback, AdAction) {
    if (successCallback) successCallback();
}

void KelvosAdPCStub::ShowInterstitial(AdAction successCallback, AdAction) {
    if (successCallback) successCallback();
}

}  // namespace com::tavrin::kelvos::plugin
