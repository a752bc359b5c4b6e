/*
 * Turns an asset name into a path confined to dir_ and reads or probes the file there. read_text,
 * read_bytes and exists all go through resolve first, so a refused name never reaches the files
 * functions. A refusal is logged with its reason and comes back as nullopt, or as false from
 * exists.
 */
#include "engine/io/packaged_assets.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "engine/core/log.h"
#include "engine/io/file_system.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

std::optional<fs::path> refuse(const std::string& name, std::string_view why) {
    log_error("packaged asset refused: \"" + name + "\" (" + std::string(why) + ")");
    return std::nullopt;
}

// Compares whole components, not characters: with base /app/packaged, the path /app/packaged-old/x
// differs at the third component and is outside, though the strings share a prefix.
bool inside(const fs::path& base, const fs::path& path) {
    auto [b, p] = std::mismatch(base.begin(), base.end(), path.begin(), path.end());
    // A trailing separator of the base shows up as one empty component.
    return b == base.end() || (std::next(b) == base.end() && b->empty());
}

}  // namespace

PackagedAssets::PackagedAssets(fs::path dir) : dir_(std::move(dir)) {}

std::optional<fs::path> PackagedAssets::resolve(const std::string& name) const {
    if (name.empty()) return refuse(name, "empty name");
    fs::path relative(name);
    // Joining a rooted path with operator/ would discard dir_ altogether.
    if (relative.has_root_name() || relative.has_root_directory()) return refuse(name, "absolute name");
    for (const auto& part : relative)
        if (part == "..") return refuse(name, "climbs out of the folder");

    // Links inside the folder may point anywhere: judge where the name
    // really leads, not how it is spelled.
    std::error_code ec;
    fs::path base = fs::weakly_canonical(dir_, ec);
    if (ec) return refuse(name, "folder unreadable: " + ec.message());
    // The weak form accepts a path whose last parts do not exist, so a missing asset still
    // resolves and the caller finds out when reading.
    fs::path target = fs::weakly_canonical(dir_ / relative, ec);
    if (ec) return refuse(name, "unreadable: " + ec.message());
    if (!inside(base, target)) return refuse(name, "leads out of the folder");
    return target;
}

std::optional<std::string> PackagedAssets::read_text(const std::string& name) const {
    auto path = resolve(name);
    if (!path) return std::nullopt;
    return files::read_text(*path);
}

std::optional<std::vector<uint8_t>> PackagedAssets::read_bytes(const std::string& name) const {
    auto path = resolve(name);
    if (!path) return std::nullopt;
    return files::read_bytes(*path);
}

bool PackagedAssets::exists(const std::string& name) const {
    auto path = resolve(name);
    return path && files::exists(*path);
}

}  // namespace engine
