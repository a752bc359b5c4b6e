/*
 * Picks the component that serves each ad kind and loads the configuration that decides it. The
 * getters go through Choose, which reads the cached configuration and finds or creates the
 * matching component on this object's node. Kinds with the same choice therefore share one
 * component and its state.
 */
#include "services/ads/kelvos_ad_mgr.h"

#include "engine/core/log.h"
#include "engine/io/resources.h"
#include "engine/platform/platform_identity.h"
#include "engine/scene/node.h"
#include "framework/utils/framework_utils.h"
#include "services/ads/kelvos_ad_pc_stub.h"
#include "services/ads/kelvos_kvadsdk_android.h"

namespace com::tavrin::kelvos {

using plugin::ScriptableKVADConfig;

void KelvosAdMgr::bind(engine::ClassBinder<KelvosAdMgr>& b) { b.method("Init", &KelvosAdMgr::Init); }

// Two levels: the outer optional tells whether loading was tried, the inner one whether the asset
// was found. Resetting the outer one makes GetConfig load again.
std::optional<std::optional<ScriptableKVADConfig>>& KelvosAdMgr::mScriptableKVADConfig() {
    static std::optional<std::optional<ScriptableKVADConfig>> loaded;
    return loaded;
}

void KelvosAdMgr::SetConfig(std::optional<ScriptableKVADConfig> config) { mScriptableKVADConfig() = std::move(config); }

void KelvosAdMgr::ForgetConfig() { mScriptableKVADConfig().reset(); }

const std::optional<ScriptableKVADConfig>& KelvosAdMgr::GetConfig() {
    auto& loaded = mScriptableKVADConfig();
    if (loaded) return *loaded;
    // Marks the load as tried before reading, so a missing asset is not looked up again on later
    // calls.
    loaded.emplace();
    auto text = engine::Resources::LoadText(ScriptableKVADConfig::RESOURCE);
    if (!text) return *loaded;
    try {
        loaded->emplace(FrameworkUtils::JsonDeserialize<ScriptableKVADConfig>(*text).value_or(ScriptableKVADConfig{}));
    } catch (const std::exception& e) {
        // An unreadable asset keeps its defaults.
        engine::log_error(std::string("[KelvosAdMgr] ") + ScriptableKVADConfig::RESOURCE + ": " + e.what());
        loaded->emplace();
    }
    // Replaces the whole ID map of the asset. Text that fails to parse leaves the asset's IDs in
    // place.
    if (auto ids = engine::Resources::LoadText(ScriptableKVADConfig::LOCAL_DATA)) {
        try {
            if (auto map = FrameworkUtils::JsonDeserialize<std::map<std::string, std::string>>(*ids))
                (*loaded)->AdConfigureIDs = std::move(*map);
        } catch (const std::exception& e) {
            engine::log_error(e.what());
        }
    }
    return *loaded;
}

void KelvosAdMgr::Init() {
    if (isInit) return;
    isInit = true;
    node().set_name(OBJECT_NAME);
    // The list is built first, so all three components exist before the first Init. A shared
    // component is started three times, so a back-end's Init must bear repetition.
    for (KelvosAdTemplate* backEnd : {&GetBannerPlugin(), &GetInstPlugin(), &GetRewardPlugin()}) backEnd->Init();
}

template <class T>
KelvosAdTemplate& KelvosAdMgr::ComponentOf() {
    if (T* existing = node().get_component<T>()) return *existing;
    return *node().add_component<T>();
}

KelvosAdTemplate& KelvosAdMgr::Choose(ScriptableKVADConfig::E_AndroidAdPlatform ScriptableKVADConfig::*setting,
                                      engine::Weak<KelvosAdTemplate>& field) {
    KelvosAdTemplate* chosen = nullptr;
    if (engine::platform::is_editor()) {
        chosen = &ComponentOf<plugin::KelvosAdPCStub>();
    } else if (const auto& config = GetConfig(); !config) {
        engine::log_warning("Ad config ScriptableKVADConfig not found");
        chosen = &ComponentOf<plugin::KelvosAdPCStub>();
    } else if ((*config).*setting == ScriptableKVADConfig::E_AndroidAdPlatform::KVADSDK) {
        chosen = &ComponentOf<plugin::KelvosKVADSDKAndroid>();
    } else {
        chosen = &ComponentOf<plugin::KelvosAdPCStub>();
    }
    // Refreshed on each call and not used as a cache, so a configuration changed through SetConfig
    // takes effect at the next getter call.
    field = chosen;
    return *chosen;
}

KelvosAdTemplate& KelvosAdMgr::GetBannerPlugin() {
    return Choose(&ScriptableKVADConfig::AndroidBannerPlatform, bannerAdTemplateTemplate);
}

KelvosAdTemplate& KelvosAdMgr::GetInstPlugin() {
    return Choose(&ScriptableKVADConfig::AndroidInstPlatform, instAdTemplateTemplate);
}

KelvosAdTemplate& KelvosAdMgr::GetRewardPlugin() {
    return Choose(&ScriptableKVADConfig::AndroidVideoPlatform, rewardAdTemplate);
}

}  // namespace com::tavrin::kelvos
