#include "engine/io/paths.h"

#include <cstdlib>
#include <system_error>

#include "engine/platform/platform_identity.h"

namespace engine {

namespace {

const char* env(const char* name) {
    const char* value = std::getenv(name);
    return (value && *value) ? value : nullptr;
}

}  // namespace

std::filesystem::path AppPaths::default_data_root() {
    const std::string& folder = platform::app_file_names().data_folder;
    if (const char* xdg = env("XDG_DATA_HOME")) return std::filesystem::path(xdg) / folder;
    if (const char* home = env("HOME")) return std::filesystem::path(home) / ".local" / "share" / folder;
    // No home at all (a bare service account): no place of the user's own,
    // and the working folder is no place for it; the caller must name one.
    return {};
}

std::filesystem::path AppPaths::default_app_dir() {
    const std::string& variable = platform::app_file_names().app_dir_variable;
    if (!variable.empty())
        if (const char* dir = env(variable.c_str())) return dir;
    // A shipped game carries "appdata" beside its program; in the build tree
    // the program sits one folder below it.
    std::error_code ec;
    auto exe_dir = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
    if (ec) return std::filesystem::current_path(ec) / "appdata";
    auto beside = exe_dir / "appdata";
    if (std::filesystem::is_directory(beside, ec)) return beside;
    auto above = exe_dir.parent_path() / "appdata";
    if (std::filesystem::is_directory(above, ec)) return above;
    return beside;
}

}  // namespace engine
