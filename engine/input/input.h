#pragma once
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/engine.h"
#include "engine/input/pointer_event.h"
#include "engine/scene/component.h"

namespace engine {

class Node;
class InputField;

// Pointer and keyboard input. Front-ends (the window, the script runner,
// tests) queue events at canvas coordinates; they are routed at the start
// of the next frame (pre_update):
//   - the hit test picks the front-most raycast target under the pointer
//     (draw order: depth first, later siblings in front);
//   - the event goes to the nearest object, the hit object or an ancestor,
//     with a handler for it, and carries the raw hit object;
//   - a click is a release over the object that took the press;
//   - a drag starts once the pointer moved beyond drag_threshold.
// While an event system exists and none is active, pointer input is dropped.
class Input : public System {
public:
    static constexpr float drag_threshold = 10;  // canvas units

    // The current engine's input system, added to it on first use.
    static Input& instance();

    void pointer_down(Vec2 canvas_point);
    void pointer_move(Vec2 canvas_point);
    void pointer_up(Vec2 canvas_point);
    // Down, up and click at the centre of the node's rect, through the real
    // hit test: whatever covers the node takes the tap.
    void tap(const Node& node);
    void tap_at(Vec2 canvas_point);
    // A press, moves in `steps` steps and a release.
    void drag(Vec2 from, Vec2 to, int steps = 4);

    // Keyboard text for the focused input field.
    void type_text(const std::string& utf8);
    void backspace();
    void submit();

    // Screen pixels (origin top-left) to canvas units, through the main
    // camera's viewport.
    static Vec2 screen_to_canvas(Vec2 pixel);

    // The front-most raycast target at a canvas point, or nullptr. Ignores
    // whether pointer input is enabled.
    static Node* hit_test(Vec2 canvas_point);

    bool pointer_pressed() const { return pressed_; }
    Vec2 pointer_position() const { return position_; }

    InputField* focused_field() const;
    void set_focus(InputField* field);

    // What one tap did: where it landed, what the hit test found, and the
    // object whose handlers took it (the click handler, else the press one).
    struct TapTrace {
        Vec2 point;
        Node* hit = nullptr;
        Node* handler = nullptr;
        std::vector<std::string> handler_types;
    };
    // Called at every release that ends a press; nullptr stops it.
    void set_tap_tracer(std::function<void(const TapTrace&)> tracer) { tracer_ = std::move(tracer); }

    void pre_update() override;
    void scene_unloaded() override;

private:
    enum class Kind { Down, Move, Up, Text, Backspace, Submit };
    struct Queued {
        Kind kind;
        Vec2 position;
        std::string text;
    };

    void process(const Queued& q);
    void on_down(Vec2 p);
    void on_move(Vec2 p);
    void on_up(Vec2 p);
    void reset_gesture();

    std::deque<Queued> queue_;
    bool pressed_ = false;
    Vec2 position_;
    PointerEvent gesture_;
    Weak<Node> press_handler_;  // took the down event
    Weak<Node> click_target_;   // the click handler at press time
    Weak<Node> drag_handler_;
    bool drag_started_ = false;
    Weak<Component> focused_;
    std::function<void(const TapTrace&)> tracer_;
};

}  // namespace engine
