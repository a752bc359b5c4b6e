/*
 * Turns a template name into a file path and has the scene loader make the instance.
 */
#include "game/flow/resources.h"

#include <filesystem>

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_manager.h"

namespace resources {

engine::Node* Instantiate(const std::string& name, engine::Node* parent) {
    auto& engine = engine::Engine::current();
    // The templates folder lies beside the scene folder, hence the step up to the parent first.
    std::filesystem::path file = engine.scenes().scene_dir().parent_path() / "templates" / (name + ".json");
    engine::Node* node = engine.scenes().loader().instantiate(file, parent);
    if (!node) engine::log_error("resources: the template \"" + name + "\" cannot be made (" + file.string() + ")");
    return node;
}

}  // namespace resources
