#include "app/runner_hooks.h"

#include "engine/engine.h"
#include "engine/scene/node.h"

namespace app {

bool tap_node(engine::Engine&, engine::Node&, std::string& error) {
    error = "pointer input is not available in this build";
    return false;
}

bool tap_at(engine::Engine&, float, float, std::string& error) {
    error = "pointer input is not available in this build";
    return false;
}

bool take_screenshot(engine::Engine&, const std::string&, std::string& error) {
    error = "rendering is not available in this build";
    return false;
}

std::optional<std::string> node_text(engine::Node&) { return std::nullopt; }

std::optional<std::string> object_state(engine::Engine&, const std::string&, std::string& error) {
    error = "no database";
    return std::nullopt;
}

}  // namespace app
