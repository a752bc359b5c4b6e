#pragma once
#include <optional>

#include "engine/core/object.h"
#include "engine/reflect/class_binder.h"
#include "framework/singleton/singleton_mono.h"
#include "services/ads/kelvos_ad_template.h"
#include "services/ads/scriptable_kvad_config.h"

namespace com::tavrin::kelvos {

// The ad service: one back-end per ad kind, chosen from the configuration
// asset at each use (always the same component for the same choice).
class KelvosAdMgr : public SingletonMono<KelvosAdMgr> {
public:
    static constexpr const char* OBJECT_NAME = "KelvosAdMgr";

    static void bind(engine::ClassBinder<KelvosAdMgr>& b);

    // Once: names the object and starts the back-end of each kind.
    void Init();
    KelvosAdTemplate& GetBannerPlugin();
    KelvosAdTemplate& GetInstPlugin();
    KelvosAdTemplate& GetRewardPlugin();

    // The asset, loaded on first call; nothing when it is missing.
    static const std::optional<plugin::ScriptableKVADConfig>& GetConfig();
    static bool IsModernModels() { return false; }
    // Tests: the asset as if loaded (nothing: missing), or loaded anew at
    // the next use.
    static void SetConfig(std::optional<plugin::ScriptableKVADConfig> config);
    static void ForgetConfig();

    engine::Weak<KelvosAdTemplate> bannerAdTemplateTemplate;
    engine::Weak<KelvosAdTemplate> instAdTemplateTemplate;
    engine::Weak<KelvosAdTemplate> rewardAdTemplate;
    bool isInit = false;

private:
    KelvosAdTemplate& Choose(plugin::ScriptableKVADConfig::E_AndroidAdPlatform plugin::ScriptableKVADConfig::*setting,
                             engine::Weak<KelvosAdTemplate>& field);
    template <class T>
    KelvosAdTemplate& ComponentOf();

    static std::optional<std::optional<plugin::ScriptableKVADConfig>>& mScriptableKVADConfig();
};

}  // namespace com::tavrin::kelvos
