#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The packaged-assets folder the native side reads from ("GameConf.json",
// "TDConf.json", "icon.png"). Names are confined to the folder: an absolute
// name, or one that climbs out of it, is refused and logged.
class PackagedAssets {
public:
    explicit PackagedAssets(std::filesystem::path dir);
    std::optional<std::string> read_text(const std::string& name) const;
    std::optional<std::vector<uint8_t>> read_bytes(const std::string& name) const;
    bool exists(const std::string& name) const;
    // The full path of a confined name, or nothing.
    std::optional<std::filesystem::path> resolve(const std::string& name) const;
    const std::filesystem::path& dir() const { return dir_; }

private:
    std::filesystem::path dir_;
};

}  // namespace engine
