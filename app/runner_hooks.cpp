#include "app/runner_hooks.h"

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/render/screen_capture.h"
#include "engine/scene/node.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"

namespace app {

bool tap_node(engine::Engine&, engine::Node& node, std::string&) {
    engine::Input::instance().tap(node);
    return true;
}

bool tap_at(engine::Engine&, float x, float y, std::string&) {
    engine::Input::instance().tap_at({x, y});
    return true;
}

bool take_screenshot(engine::Engine& engine, const std::string& file, std::string& error) {
    if (engine::save_screenshot(engine, file)) return true;
    error = "could not write " + file;
    return false;
}

std::optional<std::string> node_text(engine::Node& node) {
    if (auto* text = node.get_component<engine::Text>()) return text->text;
    if (auto* field = node.get_component<engine::InputField>()) return field->text();
    return std::nullopt;
}

std::optional<std::string> object_state(engine::Engine&, const std::string&, std::string& error) {
    error = "no database";
    return std::nullopt;
}

}  // namespace app
