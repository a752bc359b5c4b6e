#pragma once
#include <optional>
#include <string>

#include "services/analytics/ad_analytics_type.h"

namespace com::tavrin::kelvos {

// A tracker: one analytics or attribution service. Every operation does
// nothing here except the channel id.
class KelvosTrackerTemplate {
public:
    static constexpr const char* DEFAULT_CHANNEL_ID = "tamsel8";

    virtual ~KelvosTrackerTemplate() = default;
    virtual void Init() {}
    // Nothing when the tracker's configuration lacks it.
    virtual std::optional<std::string> GetChannelID() { return std::string(DEFAULT_CHANNEL_ID); }
    virtual void RecordUser() {}
    virtual void RecordServer(const std::optional<std::string>& /*serverName*/) {}
    virtual void OnRecordAdEvent(ADAnalyticsType /*adType*/, bool /*isSuccess*/) {}
};

}  // namespace com::tavrin::kelvos
