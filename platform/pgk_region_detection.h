#pragma once
#include <optional>
#include <string>

#include "engine/platform/android_bridge.h"

namespace platform {

// The desktop stand-in of the protection kit's region plug-in: the region
// code from the setting when one is given, else from the system locale
// (LC_ALL, LC_MESSAGES, LANG): its country part ("zh_CN.UTF-8" gives "CN"),
// and "CN" for a Chinese locale without one. No locale gives "".
class PGKRegionDetection : public engine::android::JavaClass {
public:
    static constexpr const char* kClassName = "com.pgk.regionplugin.PGKRegionDetection";

    explicit PGKRegionDetection(std::optional<std::string> region = std::nullopt) : region_(std::move(region)) {}
    std::string class_name() const override { return kClassName; }
    engine::android::JavaValue call_static(const std::string& method, const engine::android::JavaArgs& args) override;

    void set_region(std::optional<std::string> region) { region_ = std::move(region); }
    // The region of a locale name such as "zh_CN.UTF-8@latin".
    static std::string region_of_locale(const std::string& locale);
    static std::string system_region();

private:
    std::optional<std::string> region_;
};

}  // namespace platform
