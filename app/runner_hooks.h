#pragma once
#include <optional>
#include <string>

namespace engine {
class Engine;
class Node;
}  // namespace engine

namespace app {

// What the script runner asks of the engine's input, renderer and database.
// Taps a node as a player could: it must be seen, and the hit test must give
// the tap to it, to something inside it, or to an ancestor that handles it;
// otherwise false and why.
bool tap_node(engine::Engine& engine, engine::Node& node, std::string& error);
bool tap_at(engine::Engine& engine, float x, float y, std::string& error);
// Puts `text` into the input field on the node as a player's typing would:
// the field takes the focus, what it held goes, the text is typed (each
// change raised) and the edit ends (its end-of-edit raised). False with why
// when a player could not: no field, not visible, not interactable.
bool type_into(engine::Engine& engine, engine::Node& node, const std::string& text, std::string& error);
bool take_screenshot(engine::Engine& engine, const std::string& file, std::string& error);
// Why a player would not see the node (inactive, under an alpha-0 canvas
// group, nothing drawn on or below it, its centre off the canvas), or nothing.
std::optional<std::string> hidden_reason(const engine::Node& node);
// The same, and also what is drawn above it over its centre: what a player
// sees (a tap through art above a hit area still reaches it).
std::optional<std::string> unseen_reason(const engine::Node& node);
// One log line a tap (point, object hit, handler that ran); also printed
// when `print` is set.
void trace_taps(engine::Engine& engine, bool print);
// The text a node shows (its text widget or input field), if any.
std::optional<std::string> node_text(engine::Node& node);
// The object table's state of `key`, read from the database file.
std::optional<std::string> object_state(engine::Engine& engine, const std::string& key, std::string& error);
// Writes the state of KEY's row straight into the object table (the steps
// table is left alone); false with `error` when there is no such row.
bool set_object_state(engine::Engine& engine, const std::string& key, const std::string& stat, std::string& error);

// The `isclear` of the solution step `id` (9 open, 1 done); none, with a
// reason in `error`, when there is no such step.
std::optional<int> step_state(engine::Engine& engine, int id, std::string& error);

}  // namespace app
