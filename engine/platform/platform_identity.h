#pragma once
#include <string>

namespace engine::platform {

// Which player the game believes it runs as. The program says which (the
// shipped desktop game runs as the Android player against the desktop
// stand-ins of the Android runtime); until it does, the engine is "other".
// Tests switch it to see the behaviour of the other players.
enum class RuntimePlatform { AndroidPlayer, IPhonePlayer, Editor, Other };

RuntimePlatform runtime_platform();
void set_runtime_platform(RuntimePlatform platform);
const char* to_string(RuntimePlatform platform);

inline bool is_android_player() { return runtime_platform() == RuntimePlatform::AndroidPlayer; }
inline bool is_iphone_player() { return runtime_platform() == RuntimePlatform::IPhonePlayer; }
inline bool is_editor() { return runtime_platform() == RuntimePlatform::Editor; }

// The application as the program describes it: what the platform reports
// as the running application's identifier, its display name and version.
// Empty until the program sets it.
struct AppIdentity {
    std::string identifier;
    std::string name;
    std::string version;
};

const AppIdentity& app_identity();
void set_app_identity(AppIdentity identity);

// The names of the application's own files, which the program gives.
struct AppFileNames {
    // The per-user data root's folder inside the user's data folder.
    std::string data_folder = "game";
    // The database file inside the persistent data folder.
    std::string database = "game.db";
    // An environment variable that names the application folder; empty: none.
    std::string app_dir_variable;
};

const AppFileNames& app_file_names();
void set_app_file_names(AppFileNames names);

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
