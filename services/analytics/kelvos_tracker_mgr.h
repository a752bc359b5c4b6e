#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/reflect/class_binder.h"
#include "framework/singleton/singleton_mono.h"
#include "services/analytics/addon_broadcast.h"

namespace com::tavrin::kelvos {

// The tracker service: owns the composite of every registered tracker and
// tells the other services the distribution channel id.
class KelvosTrackerMgr : public SingletonMono<KelvosTrackerMgr> {
public:
    static constexpr const char* OBJECT_NAME = "KelvosTrackerMgr";

    static void bind(engine::ClassBinder<KelvosTrackerMgr>& b);

    // Once: names the object and starts every tracker.
    void Init();
    // Made on first use, with the analytics tracker registered.
    AddonBroadcast& GetPlugin();
    std::optional<std::string> GetChannelID();

    bool isInit = false;

private:
    std::unique_ptr<AddonBroadcast> m_AddonBroadcast;
};

}  // namespace com::tavrin::kelvos
