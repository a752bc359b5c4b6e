#pragma once
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace com::tavrin::kelvos::plugin {

// The ad service's configuration asset: the back-end of each ad kind and
// the ad-unit identifiers.
class ScriptableKVADConfig {
public:
    static constexpr const char* RESOURCE = "KVAdConfigData";
    static constexpr const char* LOCAL_DATA = "AndroidConfig/KVADLocalData";

    enum class E_AndroidAdPlatform { NONE = 0, KVADSDK = 1 };

    // The editor form of one identifier.
    struct GameADIDItem {
        std::string Key;
        std::string Value;
    };

    E_AndroidAdPlatform AndroidBannerPlatform = E_AndroidAdPlatform::KVADSDK;
    E_AndroidAdPlatform AndroidInstPlatform = E_AndroidAdPlatform::KVADSDK;
    E_AndroidAdPlatform AndroidVideoPlatform = E_AndroidAdPlatform::KVADSDK;
    // iPhone settings; never read.
    int IOSBannerPlatform = 2;
    int IOSInstPlatform = 2;
    int IOSVideoAdPlatform = 2;
    std::map<std::string, std::string> AdConfigureIDs;

    // The value under a key compared without case, or nothing.
    std::optional<std::string> GetAdConfigureID(const std::string& key) const;

    friend void from_json(const nlohmann::json& j, ScriptableKVADConfig& config);
};

}  // namespace com::tavrin::kelvos::plugin
