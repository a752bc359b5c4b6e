/*
 * Opens an analytics session from a packaged configuration and sends account and ad events to a
 * Java class through CallSdk. Init loads the configuration, starts the session and then registers
 * the account. GetChannelID answers from the configuration that Init stored and gives the default
 * until then.
 */
#include "services/analytics/kelvos_tracker_td.h"

#include "engine/core/log.h"
#include "engine/platform/android_bridge.h"
#include "engine/platform/platform_identity.h"
#include "framework/native/kv_core_utils.h"
#include "framework/utils/framework_utils.h"

namespace com::tavrin::kelvos {

namespace {
engine::android::JavaValue optional_text(const std::optional<std::string>& text) {
    return text ? engine::android::JavaValue(*text) : engine::android::JavaValue();
}
}  // namespace

void from_json(const nlohmann::json& j, KelvosTrackerTD::QTDConfig::QConfigFile& c) {
    // Refuses an array or a plain value, which would otherwise pass as a record with both members
    // absent.
    if (!j.is_object()) throw nlohmann::json::type_error::create(302, "TDConf.json is not an object", &j);
    if (auto it = j.find("AnalyticsAppID"); it != j.end() && it->is_string()) c.AnalyticsAppID = it->get<std::string>();
    if (auto it = j.find("AnalyticsChannelID"); it != j.end() && it->is_string())
        c.AnalyticsChannelID = it->get<std::string>();
}

template <class... A>
void KelvosTrackerTD::CallSdk(const char* method, A&&... args) {
    try {
        engine::android::AndroidJavaClass(SDK_CLASS).call_static(method, std::forward<A>(args)...);
    } catch (const std::exception& e) {
        engine::log_error(std::string("[KelvosTrackerTD] ") + method + ": " + e.what());
    }
}

KelvosTrackerTD::QTDConfig::QConfigFile KelvosTrackerTD::LoadConfigFile() {
    std::string text = KVCoreUtils::ReadTextFileFromAssets(CONFIG_FILE);
    // A cheap test before parsing: both braces must occur somewhere, so empty text goes straight
    // to the failure path.
    if (text.find('{') != std::string::npos && text.find('}') != std::string::npos) {
        // Braces alone do not make JSON: a file that does not parse is
        // treated as a missing one and the start-up goes on.
        try {
            auto config = FrameworkUtils::JsonDeserialize<QTDConfig::QConfigFile>(text);
            engine::log("Load QConfigFile... ok");
            return config.value_or(QTDConfig::QConfigFile{});
        } catch (const std::exception&) {
        }
    }
    engine::log("Load QConfigFile... failed");
    return {};
}

void KelvosTrackerTD::Init() {
    if (!engine::platform::is_android_player() || m_bInitialized) return;
    // Set before the work begins, so a start whose calls fail is not repeated by a later Init.
    m_bInitialized = true;
    // From here on GetChannelID reports what the file says. When the file lacks the channel, the
    // result is absent, no longer the default.
    mConfig = QTDConfig{LoadConfigFile()};
    CallSdk("setExceptionReportEnabled", true);
    CallSdk("startSession", optional_text(mConfig->Config.AnalyticsAppID),
            optional_text(mConfig->Config.AnalyticsChannelID));
    // The account is registered after startSession, and userId keeps its initial "0" until this
    // call.
    RecordUser();
    RecordServer(mConfig->Config.AnalyticsChannelID);
}

std::optional<std::string> KelvosTrackerTD::GetChannelID() {
    if (!engine::platform::is_android_player() || !mConfig) return std::string(DEFAULT_CHANNEL_ID);
    return mConfig->Config.AnalyticsChannelID;
}

void KelvosTrackerTD::RecordUser() {
    userId = "android" + KVCoreUtils::GetDeviceCRC();
    CallSdk("registerAccount", userId, "anonymous", "anonymous");
}

void KelvosTrackerTD::RecordServer(const std::optional<std::string>&) {}

void KelvosTrackerTD::OnRecordAdEvent(ADAnalyticsType adType, bool isSuccess) {
    const char* label = nullptr;
    const char* parameter = nullptr;
    // Banner and inst events use one parameter name with 1 or 0, so a failed banner sends
    // {"ad_banner_show_success":0}. Video has a name for each outcome and sends 1 both times, so a
    // failed video sends {"ad_video_show_fail":1}.
    int value = isSuccess ? 1 : 0;
    switch (adType) {
        case ADAnalyticsType::BANNER: label = "banner", parameter = "ad_banner_show_success"; break;
        case ADAnalyticsType::INST: label = "inst", parameter = "ad_inst_show_success"; break;
        case ADAnalyticsType::VIDEO:
            label = "video";
            parameter = isSuccess ? "ad_video_show_success" : "ad_video_show_fail";
            value = 1;
            break;
    }
    // A number outside the enumeration matches no case and sends no event.
    if (!label) return;
    CallSdk("trackEvent", AD_EVENT, label, nlohmann::json{{parameter, value}}.dump());
}

}  // namespace com::tavrin::kelvos
