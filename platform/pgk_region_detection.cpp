/*
 * Answers one static call with a region code: the stored setting if there is one, even an empty
 * one, else the code worked out from the locale variables.
 */
#include "platform/pgk_region_detection.h"

#include <cstdlib>

namespace platform {

using namespace engine::android;

JavaValue PGKRegionDetection::call_static(const std::string& method, const JavaArgs& args) {
    if (method != "PGKDeviceCurrentLocale") throw_no_such_method(kClassName, method);
    expect_arity(kClassName, method, args, 1);
    return JavaValue(region_ ? *region_ : system_region());
}

std::string PGKRegionDetection::region_of_locale(const std::string& locale) {
    // Drops encoding and modifier: "zh_CN.UTF-8@latin" becomes "zh_CN". With neither present the
    // whole name stays.
    std::string name = locale.substr(0, locale.find_first_of(".@"));
    if (name.empty() || name == "C" || name == "POSIX") return "";
    size_t sep = name.find_first_of("_-");
    std::string language = name.substr(0, sep);
    if (sep == std::string::npos) return language == "zh" ? "CN" : "";
    std::string country = name.substr(sep + 1);
    for (char& c : country)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return country;
}

std::string PGKRegionDetection::system_region() {
    // The first non-empty variable decides, even when it yields no region: LC_ALL=C gives ""
    // although LANG is zh_CN.UTF-8.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(var); value && *value) return region_of_locale(value);
    return "";
}

}  // namespace platform
