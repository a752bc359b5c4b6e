#pragma once
#include <string>

namespace engine::platform {

// Which player the game believes it runs as. The shipped desktop game runs
// as the Android player against the desktop stand-ins of the Android runtime;
// tests switch it to see the behaviour of the other players.
enum class RuntimePlatform { AndroidPlayer, IPhonePlayer, Editor, Other };

RuntimePlatform runtime_platform();
void set_runtime_platform(RuntimePlatform platform);
const char* to_string(RuntimePlatform platform);

inline bool is_android_player() { return runtime_platform() == RuntimePlatform::AndroidPlayer; }
inline bool is_iphone_player() { return runtime_platform() == RuntimePlatform::IPhonePlayer; }
inline bool is_editor() { return runtime_platform() == RuntimePlatform::Editor; }

// The application as the build describes it: what the platform reports as
// the running application's identifier, its display name and version.
struct AppIdentity {
    std::string identifier;
    std::string name;
    std::string version;
};

const AppIdentity& app_identity();
void set_app_identity(AppIdentity identity);

// Sets the platform for a scope and puts the previous one back.
class ScopedRuntimePlatform {
public:
    explicit ScopedRuntimePlatform(RuntimePlatform platform) : previous_(runtime_platform()) {
        set_runtime_platform(platform);
    }
    ~ScopedRuntimePlatform() { set_runtime_platform(previous_); }
    ScopedRuntimePlatform(const ScopedRuntimePlatform&) = delete;
    ScopedRuntimePlatform& operator=(const ScopedRuntimePlatform&) = delete;

private:
    RuntimePlatform previous_;
};

}  // namespace engine::platform
