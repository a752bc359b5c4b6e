#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/android_bridge.h"

namespace platform {

// The desktop stand-in of the mobile analytics SDK: the session, the
// account and every event are written as JSON lines to
// "analytics/events.jsonl" under the persistent data folder, and kept in
// memory for tests.
class AnalyticsSdkNative : public engine::android::JavaClass {
public:
    static constexpr const char* kClassName = "com.tavrin.kelvos_tracker.AnalyticsSDK";

    std::string class_name() const override { return kClassName; }
    engine::android::JavaValue call_static(const std::string& method, const engine::android::JavaArgs& args) override;

    // The records written in this run, in order.
    const std::vector<nlohmann::json>& records() const { return records_; }
    // The file of the current engine's data folder.
    static std::filesystem::path log_file();

    // Tests: keep records in memory only.
    bool write_file = true;

private:
    void record(nlohmann::json line);

    std::vector<nlohmann::json> records_;
};

}  // namespace platform
