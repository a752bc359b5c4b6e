#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/signal.h"

namespace engine {

class Engine;
class SceneLoader;

// Scene loading by name. A load replaces the active scene between frames
// (at the start of the next frame); objects kept across loads stay.
class SceneManager {
public:
    SceneManager(Engine& engine, std::filesystem::path scene_dir);
    ~SceneManager();

    // The scenes of the build, "BootScene" first (scenes/build.json).
    const std::vector<std::string>& build_list() const { return build_list_; }
    void set_build_list(std::vector<std::string> scenes) { build_list_ = std::move(scenes); }
    bool in_build(const std::string& name) const;

    // Queues a load. An unknown name is reported at once (false, logged).
    bool load_scene(const std::string& name);
    // Builds the scene now (between frames only: tests and the runner).
    bool load_scene_immediately(const std::string& name);
    bool load_pending() const { return !pending_.empty(); }
    const std::string& active_scene_name() const;

    // Raised after a scene was built and its objects created. A handler may
    // disconnect itself.
    Signal<const std::string&> loaded;

    SceneLoader& loader() { return *loader_; }
    const std::filesystem::path& scene_dir() const { return scene_dir_; }

    // Frame loop side.
    void apply_pending();

private:
    Engine& engine_;
    std::filesystem::path scene_dir_;
    std::unique_ptr<SceneLoader> loader_;
    std::vector<std::string> build_list_;
    std::string pending_;
};

}  // namespace engine
