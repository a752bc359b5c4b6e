/*
 * Forwards tracker calls to the registered trackers one after another, skipping null entries. With
 * no trackers registered, these calls do nothing and the channel id is the default.
 */
#include "services/analytics/addon_broadcast.h"

namespace com::tavrin::kelvos {

void AddonBroadcast::Init() {
    for (auto& addon : addons)
        if (addon) addon->Init();
}

std::optional<std::string> AddonBroadcast::GetChannelID() {
    if (addons.empty() || !addons.front()) return std::string(DEFAULT_CHANNEL_ID);
    // The first tracker's answer is final: an absent id is returned as absent, without asking the
    // next.
    return addons.front()->GetChannelID();
}

void AddonBroadcast::RecordUser() {
    for (auto& addon : addons)
        if (addon) addon->RecordUser();
}

void AddonBroadcast::RecordServer(const std::optional<std::string>& serverName) {
    for (auto& addon : addons)
        if (addon) addon->RecordServer(serverName);
}

void AddonBroadcast::OnRecordAdEvent(ADAnalyticsType adType, bool isSuccess) {
    for (auto& addon : addons)
        if (addon) addon->OnRecordAdEvent(adType, isSuccess);
}

}  // namespace com::tavrin::kelvos
