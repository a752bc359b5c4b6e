/*
 * Checks how the region plug-in derives a country code from a locale name, that a region set by
 * hand takes precedence, and that calls it does not know raise.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/platform/android_bridge.h"
#include "platform/pgk_region_detection.h"

namespace {

using engine::android::AndroidJavaException;
using engine::android::JavaArgs;
using engine::android::JavaValue;
using platform::PGKRegionDetection;

TEST(RegionPlugIn, TheLocalesCountryOrCnForChinese) {
    // The encoding after "." and the modifier after "@" are cut off, and the part after "_" or "-"
    // is given in capitals, so "en-gb" becomes "GB". Only Chinese without a country falls back to
    // "CN"; "zh_TW" keeps "TW".
    struct Case {
        const char* locale;
        const char* region;
    } cases[] = {
        {"zh_CN.UTF-8", "CN"}, {"zh_TW.UTF-8", "TW"}, {"zh", "CN"},  {"zh.UTF-8", "CN"}, {"en_US.UTF-8", "US"},
        {"de_DE@euro", "DE"},  {"en-gb", "GB"},       {"C", ""},     {"POSIX", ""},      {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(PGKRegionDetection::region_of_locale(c.locale), c.region) << c.locale;
}

TEST(RegionPlugIn, TheSettingWinsOverTheLocale) {
    ::setenv("LC_ALL", "en_US.UTF-8", 1);
    // LC_ALL outranks the other locale variables, so the machine's own settings cannot change the
    // result.
    PGKRegionDetection plugin;
    EXPECT_EQ(plugin.call_static("PGKDeviceCurrentLocale", JavaArgs{JavaValue()}).as_string(), "US");
    // The same object answers differently on its next call, so the locale's result is not kept.
    plugin.set_region("CN");
    EXPECT_EQ(plugin.call_static("PGKDeviceCurrentLocale", JavaArgs{JavaValue()}).as_string(), "CN");
    ::unsetenv("LC_ALL");
}

TEST(RegionPlugIn, UnknownMethodsAndWrongArgumentsRaise) {
    PGKRegionDetection plugin("CN");
    EXPECT_THROW(plugin.call_static("Other", JavaArgs{JavaValue()}), AndroidJavaException);
    // The method exists, but its one argument is missing.
    EXPECT_THROW(plugin.call_static("PGKDeviceCurrentLocale", JavaArgs{}), AndroidJavaException);
}

}  // namespace
