#include "engine/platform/platform_identity.h"

#include <utility>

namespace engine::platform {

namespace {

struct Identity {
    RuntimePlatform platform = RuntimePlatform::AndroidPlayer;
    AppIdentity app{"jp.harvel.sorrelle.s", "索雷尔", "1.0.0"};
};

Identity& identity() {
    static Identity value;
    return value;
}

}  // namespace

RuntimePlatform runtime_platform() { return identity().platform; }

void set_runtime_platform(RuntimePlatform platform) { identity().platform = platform; }

const char* to_string(RuntimePlatform platform) {
    switch (platform) {
        case RuntimePlatform::AndroidPlayer: return "Android";
        case RuntimePlatform::IPhonePlayer: return "IPhonePlayer";
        case RuntimePlatform::Editor: return "Editor";
        case RuntimePlatform::Other: return "Other";
    }
    return "Other";
}

const AppIdentity& app_identity() { return identity().app; }

void set_app_identity(AppIdentity app) { identity().app = std::move(app); }

}  // namespace engine::platform
