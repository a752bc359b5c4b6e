#pragma once
#include <optional>
#include <string>

namespace engine {
class Engine;
class Node;
}  // namespace engine

namespace app {

// What the script runner asks of the engine's input, renderer and database.
bool tap_node(engine::Engine& engine, engine::Node& node, std::string& error);
bool tap_at(engine::Engine& engine, float x, float y, std::string& error);
bool take_screenshot(engine::Engine& engine, const std::string& file, std::string& error);
// The text a node shows (its text widget or input field), if any.
std::optional<std::string> node_text(engine::Node& node);
// The object table's state of `key`, read from the database file.
std::optional<std::string> object_state(engine::Engine& engine, const std::string& key, std::string& error);
// Writes the state of KEY's row straight into the object table (the steps
// table is left alone); false with `error` when there is no such row.
bool set_object_state(engine::Engine& engine, const std::string& key, const std::string& stat, std::string& error);

}  // namespace app
