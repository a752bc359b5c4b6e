#pragma once
#include <filesystem>

namespace engine {

// Where the application's read-only files are and where per-user data goes.
struct AppPaths {
    // The application folder: scenes/, templates/, packaged/ and the archives.
    std::filesystem::path app_dir;
    // The per-user data root (--data-dir, else the XDG data folder).
    std::filesystem::path data_root;

    std::filesystem::path persistent_data() const { return data_root / "persistent"; }
    std::filesystem::path internal_files() const { return data_root / "files"; }
    std::filesystem::path packaged_assets() const { return app_dir / "packaged"; }
    std::filesystem::path preferences_file() const { return data_root / "preferences.json"; }

    // $XDG_DATA_HOME/<data folder>, else ~/.local/share/<data folder>, with
    // the folder name the program set (engine/platform/platform_identity.h);
    // empty when neither variable is set.
    static std::filesystem::path default_data_root();
    // The folder the build laid out, unless the program's environment
    // variable for it names another.
    static std::filesystem::path default_app_dir();
};

}  // namespace engine
