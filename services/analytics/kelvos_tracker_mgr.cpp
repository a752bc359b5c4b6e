/*
 * Builds the tracker composite on first use and starts it once. Init and GetChannelID both go
 * through GetPlugin, so either may come first.
 */
#include "services/analytics/kelvos_tracker_mgr.h"

#include "engine/scene/node.h"
#include "services/analytics/kelvos_tracker_td.h"

namespace com::tavrin::kelvos {

void KelvosTrackerMgr::bind(engine::ClassBinder<KelvosTrackerMgr>& b) { b.method("Init", &KelvosTrackerMgr::Init); }

void KelvosTrackerMgr::Init() {
    if (isInit) return;
    // Set before the trackers start, so a call that comes back here meanwhile returns at once.
    isInit = true;
    node().set_name(OBJECT_NAME);
    GetPlugin().Init();
}

AddonBroadcast& KelvosTrackerMgr::GetPlugin() {
    if (!m_AddonBroadcast) {
        m_AddonBroadcast = std::make_unique<AddonBroadcast>();
        m_AddonBroadcast->RegisterAddon<KelvosTrackerTD>();
    }
    return *m_AddonBroadcast;
}

std::optional<std::string> KelvosTrackerMgr::GetChannelID() { return GetPlugin().GetChannelID(); }

}  // namespace com::tavrin::kelvos
