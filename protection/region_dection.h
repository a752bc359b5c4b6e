#pragma once
#include <string>

// The device's region code from the kit's region plug-in.
class RegionDection {
public:
    static constexpr const char* kPluginClass = "com.pgk.regionplugin.PGKRegionDetection";
    // Raises the bridge's error when the plug-in cannot be called.
    static std::string GetCurrentLocale();
};
