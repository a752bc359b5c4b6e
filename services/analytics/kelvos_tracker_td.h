#pragma once
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "services/analytics/kelvos_tracker_template.h"

namespace com::tavrin::kelvos {

// The analytics tracker: a session from the packaged "TDConf.json", an
// anonymous account per device and one "adevent" per reported ad, through
// the analytics SDK's native class. Works on an Android player only.
class KelvosTrackerTD : public KelvosTrackerTemplate {
public:
    static constexpr const char* SDK_CLASS = "com.tavrin.kelvos_tracker.AnalyticsSDK";
    static constexpr const char* CONFIG_FILE = "TDConf.json";
    static constexpr const char* AD_EVENT = "adevent";

    struct QTDConfig {
        // The JSON record of "TDConf.json"; a missing key stays absent.
        struct QConfigFile {
            std::optional<std::string> AnalyticsAppID;
            std::optional<std::string> AnalyticsChannelID;

            friend void from_json(const nlohmann::json& j, QConfigFile& c);
        };
        QConfigFile Config;
    };

    void Init() override;
    std::optional<std::string> GetChannelID() override;
    void RecordUser() override;
    void RecordServer(const std::optional<std::string>& serverName) override;
    void OnRecordAdEvent(ADAnalyticsType adType, bool isSuccess) override;

    bool m_bInitialized = false;
    std::optional<QTDConfig> mConfig;
    std::string userId = "0";

private:
    static QTDConfig::QConfigFile LoadConfigFile();
    // The SDK's calls: an error of the native side is logged, never raised,
    // so that analytics cannot stop the start-up or an ad.
    template <class... A>
    static void CallSdk(const char* method, A&&... args);
};

}  // namespace com::tavrin::kelvos
