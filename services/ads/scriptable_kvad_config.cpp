/*
 * Fills the ad configuration from JSON and looks up ad identifiers without regard to letter case.
 * from_json overwrites a platform field only where the JSON holds an integer under its key, so an
 * absent key keeps the default from the class.
 */
#include "services/ads/scriptable_kvad_config.h"

#include <algorithm>
#include <cctype>

#include "engine/core/json_number.h"

namespace com::tavrin::kelvos::plugin {

namespace {
std::string lower(std::string s) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char above 127 can have.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// A setting other than the two known values keeps its number, which
// chooses the stub; a number no int holds is no setting.
void read_platform(const nlohmann::json& j, const char* key, ScriptableKVADConfig::E_AndroidAdPlatform& field) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) return;
    if (auto v = engine::json_integer<int>(*it)) field = static_cast<ScriptableKVADConfig::E_AndroidAdPlatform>(*v);
}
}  // namespace

std::optional<std::string> ScriptableKVADConfig::GetAdConfigureID(const std::string& key) const {
    // The map is ordered with case, so find cannot serve and the entries are scanned. If two keys
    // differ only in case, the first in map order wins: "ABC" comes before "abc".
    for (const auto& [k, v] : AdConfigureIDs)
        if (lower(k) == lower(key)) return v;
    return std::nullopt;
}

void from_json(const nlohmann::json& j, ScriptableKVADConfig& config) {
    read_platform(j, "AndroidBannerPlatform", config.AndroidBannerPlatform);
    read_platform(j, "AndroidInstPlatform", config.AndroidInstPlatform);
    read_platform(j, "AndroidVideoPlatform", config.AndroidVideoPlatform);
    if (auto it = j.find("IOSBannerPlatform"); it != j.end() && it->is_number_integer()) config.IOSBannerPlatform = *it;
    if (auto it = j.find("IOSInstPlatform"); it != j.end() && it->is_number_integer()) config.IOSInstPlatform = *it;
    if (auto it = j.find("IOSVideoAdPlatform"); it != j.end() && it->is_number_integer())
        config.IOSVideoAdPlatform = *it;
    // Entries without a Key are skipped, and a repeated Key keeps the last Value.
    if (auto it = j.find("AdConfigureIDs"); it != j.end() && it->is_array())
        for (const auto& item : *it)
            if (item.is_object() && item.value("Key", "") != "")
                config.AdConfigureIDs[item.value("Key", "")] = item.value("Value", "");
}

}  // namespace com::tavrin::kelvos::plugin
