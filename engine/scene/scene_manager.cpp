/*
 * Loads scenes by name, accepting only names listed in build.json of the scene directory.
 * load_scene just records the name; apply_pending later passes it to load_scene_immediately, which
 * empties the active scene, has the loader fill the new one and then raises loaded. A second
 * request before apply_pending replaces the first.
 */
#include "engine/scene/scene_manager.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/io/file_system.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_tree.h"

namespace engine {

SceneManager::SceneManager(Engine& engine, std::filesystem::path scene_dir)
    : engine_(engine), scene_dir_(std::move(scene_dir)), loader_(std::make_unique<SceneLoader>(engine.tree())) {
    loader_->set_template_dir(scene_dir_.parent_path() / "templates");
    std::filesystem::path build = scene_dir_ / "build.json";
    if (!files::exists(build)) return;
    auto text = files::read_text(build);
    try {
        // An unreadable file counts as "{}", which leaves the build list empty, so every load is
        // refused until set_build_list is called.
        auto j = nlohmann::json::parse(text.value_or("{}"));
        build_list_ = j.value("scenes", std::vector<std::string>{});
    } catch (const std::exception& e) {
        log_error(std::string("scene list does not parse: ") + e.what());
    }
}

SceneManager::~SceneManager() = default;

bool SceneManager::in_build(const std::string& name) const {
    return std::find(build_list_.begin(), build_list_.end(), name) != build_list_.end();
}

const std::string& SceneManager::active_scene_name() const { return engine_.tree().active_scene().name(); }

bool SceneManager::load_scene(const std::string& name) {
    if (!in_build(name)) {
        log_error("Scene '" + name + "' couldn't be loaded because it has not been added to the build settings");
        return false;
    }
    pending_ = name;
    return true;
}

bool SceneManager::load_scene_immediately(const std::string& name) {
    if (!in_build(name)) {
        log_error("Scene '" + name + "' couldn't be loaded because it has not been added to the build settings");
        return false;
    }
    // Cleared before the old scene's destroy callbacks run, so a load they request stays queued.
    pending_.clear();
    engine_.tree().replace_active_scene(name);
    engine_.scene_unloaded();
    bool ok = loader_->load_scene_file(scene_dir_ / (name + ".json"));
    if (!ok) log_error("scene \"" + name + "\" could not be read; it stays empty");
    // Raised even when reading failed, since the old scene is gone by then either way.
    loaded(name);
    return ok;
}

void SceneManager::apply_pending() {
    if (pending_.empty()) return;
    // Moved to a local because load_scene_immediately clears pending_ while still using its
    // argument.
    std::string name = std::move(pending_);
    pending_.clear();
    load_scene_immediately(name);
}

}  // namespace engine
