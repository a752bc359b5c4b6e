#include "engine/io/paths.h"

#include <cstdlib>
#include <system_error>

namespace engine {

namespace {

const char* env(const char* name) {
    const char* value = std::getenv(name);
    return (value && *value) ? value : nullptr;
}

}  // namespace

std::filesystem::path AppPaths::default_data_root() {
    if (const char* xdg = env("XDG_DATA_HOME")) return std::filesystem::path(xdg) / "escape-room";
    if (const char* home = env("HOME")) return std::filesystem::path(home) / ".local" / "share" / "escape-room";
    // No home at all (a bare service account): stay beside the working folder.
    std::error_code ec;
    return std::filesystem::current_path(ec) / "escape-room-data";
}

std::filesystem::path AppPaths::default_app_dir() {
    if (const char* dir = env("ESCAPE_ROOM_APP_DIR")) return dir;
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
