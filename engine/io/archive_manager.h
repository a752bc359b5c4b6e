#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace engine {

// The read-only asset archives of the application folder ("myresources",
// "bgm", "se", "sprites": <app_dir>/<name>.zip), read through PhysicsFS.
// Each archive is mounted under its own name. Asynchronous opens complete on
// the main thread, from the frame loop, never inside the call.
class ArchiveManager : public System {
public:
    explicit ArchiveManager(std::filesystem::path app_dir);
    ~ArchiveManager() override;

    bool open(const std::string& name);
    void open_async(const std::string& name, std::function<void(bool ok)> done);
    bool is_open(const std::string& name) const;
    void close(const std::string& name);

    // A text asset by name: the member "<asset>", "<asset>.txt", "<asset>.csv"
    // or "<asset>.json" of the archive, first found.
    std::optional<std::string> read_text(const std::string& archive, const std::string& asset) const;
    // A member by its exact path inside the archive.
    std::optional<std::vector<uint8_t>> read_bytes(const std::string& archive, const std::string& member) const;
    std::vector<std::string> list(const std::string& archive) const;

    void pre_update() override;

    // Expires when the manager is destroyed: what reads from it later checks.
    std::weak_ptr<const bool> alive() const { return alive_; }

private:
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
    std::filesystem::path app_dir_;
    std::map<std::string, bool> open_;
    std::vector<std::pair<std::string, std::function<void(bool)>>> pending_;
};

}  // namespace engine
