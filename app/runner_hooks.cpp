/*
 * Acts on the running game within a player's limits and reports what it shows and stores. Taps on
 * a node and typing first pass hidden_reason, then go through the engine's own input, so the
 * game's handlers run as they would for a player. Visibility is worked out from the node tree,
 * canvas groups and drawn alpha, and unseen_reason adds what is painted on top. Object states and
 * steps go through the shared database connection, and only once the database file exists.
 */
#include "app/runner_hooks.h"

#include <cstdio>

#include "engine/data/database.h"
#include "engine/engine.h"
#include "engine/io/file_system.h"
#include "engine/input/input.h"
#include "engine/render/screen_capture.h"
#include "engine/scene/node.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "engine/ui/world_rect.h"

namespace app {

namespace {

// Something on the node or below it is drawn with an alpha above 0.
bool draws_something(const engine::Node& node) {
    // An inactive node ends the search for its whole subtree, since nothing below it can be active
    // in the hierarchy.
    if (!node.active_in_hierarchy()) return false;
    for (engine::Graphic* g : node.get_components<engine::Graphic>())
        if (g->is_active_and_enabled() && g->drawn_alpha() > 0) return true;
    for (size_t i = 0; i < node.child_count(); ++i)
        if (draws_something(*node.child(i))) return true;
    return false;
}

// Strict: a node is not its own ancestor, so lands_on tests for the same node separately.
bool is_ancestor(const engine::Node& ancestor, const engine::Node& node) {
    for (const engine::Node* n = node.parent(); n; n = n->parent())
        if (n == &ancestor) return true;
    return false;
}

// A disabled handler does not count, and neither does a component that takes other events than
// click or press.
bool handles_taps(engine::Node& node) {
    for (engine::Component* c : node.components())
        if (c->is_active_and_enabled() &&
            (dynamic_cast<engine::PointerClickHandler*>(c) || dynamic_cast<engine::PointerDownHandler*>(c)))
            return true;
    return false;
}

// The tap meant for `target` lands on it, inside it, or on an ancestor that
// handles it (a button whose label was named).
bool lands_on(engine::Node& target, engine::Node* hit) {
    if (!hit) return false;
    if (hit == &target || is_ancestor(target, *hit)) return true;
    // With Button/Label named and Button hit, the tap passes if Button has a handler; a hit on a
    // plain panel around them is refused, because the tap would do nothing for the target.
    return is_ancestor(*hit, target) && handles_taps(*hit);
}

std::string quoted_path(const engine::Node* node) {
    // A tap may hit no object or find no handler; the missing quotes keep that apart from an
    // object called nothing.
    if (!node) return "nothing";
    // Appended rather than "\"" + path: GCC 12 at -O3 warns falsely on that.
    std::string quoted = "\"";
    quoted += node->path();
    quoted += '"';
    return quoted;
}

// An image drawn with an alpha above 0 whose rect holds `point` (text
// covers only its glyphs, so it hides nothing here).
bool paints_over(const engine::Node& node, engine::Vec2 point) {
    if (node.destroy_pending()) return false;
    for (engine::Graphic* g : node.get_components<engine::Graphic>())
        if ((dynamic_cast<engine::Image*>(g) || dynamic_cast<engine::RawImage*>(g)) && g->is_active_and_enabled() &&
            g->drawn_alpha() > 0 && engine::world_rect(node).contains(point))
            return true;
    return false;
}

// The topmost object drawn after `node` and outside it that covers `point`;
// objects are drawn in hierarchy order, so everything after it is above.
const engine::Node* covered_by(const engine::Node& node, engine::Vec2 point) {
    // Overwritten at each match, so the last one in the walk, the topmost, remains: with B and
    // then C both over the node, the answer is C. Ancestors come before the node in the walk and
    // so are never taken for covers.
    const engine::Node* cover = nullptr;
    bool after = false;
    engine::Engine::current().tree().walk(
        [&](engine::Node& n) {
            if (&n == &node) after = true;
            else if (after && !is_ancestor(node, n) && paints_over(n, point)) cover = &n;
        },
        true);
    return cover;
}

}  // namespace

// The first reason that applies is the one given. Only the centre is tested against the canvas, so
// a node partly in view with its centre outside counts as hidden.
std::optional<std::string> hidden_reason(const engine::Node& node) {
    if (!node.active_in_hierarchy()) return "it is inactive";
    if (engine::CanvasGroup::combined_alpha(node) <= 0) return "a canvas group above it is at alpha 0";
    if (!draws_something(node)) return "nothing on it or below it is drawn";
    if (!engine::Canvas::reference_rect().contains(engine::world_rect(node).center())) return "it lies outside the canvas";
    return std::nullopt;
}

// Stricter than the test tap_node uses: there the hit test decides, and art that takes no taps
// does not stand in the way.
std::optional<std::string> unseen_reason(const engine::Node& node) {
    if (auto why = hidden_reason(node)) return why;
    if (const engine::Node* cover = covered_by(node, engine::world_rect(node).center()))
        return "its centre is covered by " + quoted_path(cover);
    return std::nullopt;
}

bool tap_node(engine::Engine&, engine::Node& node, std::string& error) {
    if (auto why = hidden_reason(node)) {
        error = quoted_path(&node) + " is not visible: " + *why;
        return false;
    }
    if (!engine::EventSystem::pointer_input_enabled()) {
        error = "pointer input is off";
        return false;
    }
    // The point tested is the point tapped, so the check holds for the tap that follows.
    engine::Vec2 at = engine::world_rect(node).center();
    engine::Node* hit = engine::Input::hit_test(at);
    if (!lands_on(node, hit)) {
        error = "the tap on " + quoted_path(&node) + " is taken by " + quoted_path(hit);
        return false;
    }
    // This only queues the tap; its handlers run when the caller steps the next frame.
    engine::Input::instance().tap_at(at);
    return true;
}

void trace_taps(engine::Engine&, bool print) {
    engine::Input::instance().set_tap_tracer([print](const engine::Input::TapTrace& t) {
        std::string types;
        for (const auto& name : t.handler_types) types += (types.empty() ? "" : ", ") + name;
        char point[64];
        // snprintf cuts a coordinate too long for the buffer instead of writing past it.
        std::snprintf(point, sizeof point, "(%.0f, %.0f)", t.point.x, t.point.y);
        std::string line = std::string("[tap] ") + point + " hit " + quoted_path(t.hit) + ", handled by " +
                           quoted_path(t.handler) + (types.empty() ? "" : " [" + types + "]");
        engine::log(line);
        if (print) std::printf("%s\n", line.c_str());
    });
}

// No check of what lies there: the tap may hit nothing, and the result is still true with the
// error left alone.
bool tap_at(engine::Engine&, float x, float y, std::string&) {
    engine::Input::instance().tap_at({x, y});
    return true;
}

bool type_into(engine::Engine&, engine::Node& node, const std::string& text, std::string& error) {
    auto* field = node.get_component<engine::InputField>();
    if (!field) {
        error = quoted_path(&node) + " has no input field";
        return false;
    }
    if (auto why = hidden_reason(node)) {
        error = quoted_path(&node) + " is not visible: " + *why;
        return false;
    }
    if (!field->is_active_and_enabled() || !field->is_interactable()) {
        error = quoted_path(&node) + " takes no typing (not interactable)";
        return false;
    }
    // Typing goes to the focused field, so the focus is confirmed before the old text is removed.
    field->focus();
    if (!field->focused()) {
        error = quoted_path(&node) + " does not take the focus";
        return false;
    }
    // The length in bytes limits the number of backspaces, so the loop ends even if the field
    // keeps its text. It stops sooner once the field is empty, as when one backspace removes a
    // character of several bytes.
    for (size_t left = field->text().size(); left > 0 && !field->text().empty(); --left) field->backspace();
    field->type_text(text);
    // Read before the edit ends, because a listener to the end of the edit may change or clear the
    // field. A field that keeps only 123 of 12345 makes the call fail, though the edit has still
    // been ended.
    std::string took = field->text();
    field->end_edit();
    if (took != text) {
        error = quoted_path(&node) + " took \"" + took + "\" of the text";
        return false;
    }
    return true;
}

bool take_screenshot(engine::Engine& engine, const std::string& file, std::string& error) {
    if (engine::save_screenshot(engine, file)) return true;
    error = "could not write " + file;
    return false;
}

std::optional<std::string> node_text(engine::Node& node) {
    // A node with both shows the text widget's content; the input field is asked only when there
    // is no such widget.
    if (auto* text = node.get_component<engine::Text>()) return text->text;
    if (auto* field = node.get_component<engine::InputField>()) return field->text();
    return std::nullopt;
}

std::optional<std::string> object_state(engine::Engine& engine, const std::string& key, std::string& error) {
    auto file = engine::Database::default_path(engine.paths());
    // Tested first, so that a question asked before the game has made its database gets a plain
    // reason and opens no connection.
    if (!engine::files::exists(file)) {
        error = "no database at " + file.string();
        return std::nullopt;
    }
    try {
        // The process's one connection, the same the game writes through.
        auto db = engine::Database::shared(file);
        auto stat = db->query_value<std::string>("SELECT stat FROM ObjectDataSource WHERE name = ? LIMIT 1", key);
        if (!stat) error = "no row for " + key;
        // A missing row gives no value with the reason set just above; a database exception gives
        // its own message below.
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
        // An UPDATE that matches no row succeeds without a word, so the row is looked up first to
        // report a wrong key.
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

std::optional<int> step_state(engine::Engine& engine, int id, std::string& error) {
    auto file = engine::Database::default_path(engine.paths());
    if (!engine::files::exists(file)) {
        error = "no database at " + file.string();
        return std::nullopt;
    }
    try {
        auto db = engine::Database::shared(file);
        // Same pattern as object_state: no value means a missing file, a missing row or a database
        // exception, told apart by the error text.
        auto isclear = db->query_value<int>("SELECT isclear FROM ProgressDataSource WHERE id = ? LIMIT 1", id);
        if (!isclear) error = "no step " + std::to_string(id);
        return isclear;
    } catch (const std::exception& e) {
        error = e.what();
        return std::nullopt;
    }
}

}  // namespace app
