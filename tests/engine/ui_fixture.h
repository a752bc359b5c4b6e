#pragma once
// Shared set-up of the widget, input and tween tests: a headless engine with
// the engine types and systems, and helpers that build UI nodes in code.
#include <string>

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/register_engine_types.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "tests/support/test_engine.h"

namespace ui_test {

class UiFixture {
public:
    explicit UiFixture(const std::string& tag = "ui") : engine_(tag) {
        engine::register_engine_types();
        engine::add_engine_systems(*engine_);
        canvas = tree().create_node("UI");
        canvas->add_component<engine::Canvas>();
    }

    engine::Engine& eng() { return *engine_; }
    engine::SceneTree& tree() { return engine_->tree(); }
    engine::Input& input() { return engine::Input::instance(); }
    void frames(int n) { engine_.frames(n); }

    // A node at `pos` (bottom-left corner, canvas units) of `size`, anchored at
    // its parent's bottom-left.
    engine::Node* box(const std::string& name, engine::Node* parent, engine::Vec2 pos, engine::Vec2 size) {
        engine::Node* n = tree().create_node(name, parent);
        auto& r = n->rect();
        r.anchor_min = r.anchor_max = {0, 0};
        r.pivot = {0, 0};
        r.anchored_position = pos;
        r.size_delta = size;
        return n;
    }

    // The same with an Image that is a raycast target.
    engine::Node* image(const std::string& name, engine::Node* parent, engine::Vec2 pos, engine::Vec2 size) {
        engine::Node* n = box(name, parent, pos, size);
        n->add_component<engine::Image>();
        return n;
    }

    engine::Node* canvas = nullptr;

private:
    testing_support::TestEngine engine_;
};

}  // namespace ui_test
