#pragma once
#include <optional>
#include <string>

#include "engine/core/object.h"
#include "services/analytics/kelvos_tracker_template.h"

namespace com::tavrin::kelvos {

class KVAppState;

// The attribution tracker: connects the attribution SDK with the key of the
// text resource "iOSConfig/TenjinConf" (its "AnalyticsApiKey"), and again on
// every return to the foreground. Not registered in the tracker service; a
// build that wants it registers it with RegisterAddon.
class KelvosTrackerTenjin : public KelvosTrackerTemplate {
public:
    static constexpr const char* SDK_CLASS = "com.tavrin.kelvos_tracker.AttributionSDK";
    static constexpr const char* CONFIG_RESOURCE = "iOSConfig/TenjinConf";
    static constexpr const char* CHANNEL_ID = "googleplay";
    static constexpr const char* REFOCUS_BINDING = "Tenjin->OnGameRefocused";

    ~KelvosTrackerTenjin() override;

    void Init() override;
    std::optional<std::string> GetChannelID() override { return std::string(CHANNEL_ID); }
    void OnGameRefocused();

    bool m_bInitialized = false;
    // Nothing when the resource is missing, not JSON or lacks the key.
    std::optional<std::string> apiKey;

private:
    // Where the refocus binding is, to take it away with the tracker.
    engine::Weak<KVAppState> appState;
    static std::optional<std::string> LoadApiKey();
    void Connect();
};

}  // namespace com::tavrin::kelvos
