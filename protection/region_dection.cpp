/*
 * Asks the region plug-in's static method for the device's locale, handing it the current Android
 * activity as context.
 */
#include "protection/region_dection.h"

#include "engine/platform/android_bridge.h"

std::string RegionDection::GetCurrentLocale() {
    using namespace engine::android;
    AndroidJavaClass plugin(kPluginClass);
    AndroidJavaObject activity(AndroidRuntime::instance().current_activity());
    return plugin.call_static<std::string>("PGKDeviceCurrentLocale", activity);
}
