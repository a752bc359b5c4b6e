#include "app/runner_hooks.h"

#include "engine/data/database.h"
#include "engine/engine.h"
#include "engine/io/file_system.h"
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

std::optional<std::string> object_state(engine::Engine& engine, const std::string& key, std::string& error) {
    auto file = engine::Database::default_path(engine.paths());
    if (!engine::files::exists(file)) {
        error = "no database at " + file.string();
        return std::nullopt;
    }
    try {
        // The process's one connection, the same the game writes through.
        auto db = engine::Database::shared(file);
        auto stat = db->query_value<std::string>("SELECT stat FROM ObjectDataSource WHERE name = ? LIMIT 1", key);
        if (!stat) error = "no row for " + key;
        return stat;
    } catch (const std::exception& e) {
        error = e.what();
        return std::nullopt;
    }
}

bool set_object_state(engine::Engine& engine, const std::string& key, const std::string& stat, std::string& error) {
    auto file = engine::Database::default_path(engine.paths());
    if (!engine::files::exists(file)) {
        error = "no database at " + file.string();
        return false;
    }
    try {
        auto db = engine::Database::shared(file);
        if (!db->query_value<std::string>("SELECT stat FROM ObjectDataSource WHERE name = ? LIMIT 1", key)) {
            error = "no row for " + key;
            return false;
        }
        db->execute("UPDATE ObjectDataSource SET stat = ? WHERE name = ?", stat, key);
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

}  // namespace app
