/*
 * Queues pointer and keyboard events and replays them in order at the start of a frame, sending
 * each to handler components found by hit testing the node tree. A press decides who gets the rest
 * of the gesture: on_down stores the press, click and drag targets as weak references, on_move may
 * turn the movement into a drag, and on_up delivers the release, the click and the end of the
 * drag. That gesture state is cleared by a release, by a new press and by a scene unload. Keyboard
 * events skip the hit test and go to the focused field.
 */
#include "engine/input/input.h"

#include <cmath>

#include "engine/core/guard.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/world_rect.h"

namespace engine {

namespace {

// H is no base of Component, so the dynamic_cast is a cross-cast: it finds components whose class
// also derives from H.
template <class H>
std::vector<H*> handlers_on(Node& node) {
    std::vector<H*> out;
    for (Component* c : node.components())
        if (c->is_active_and_enabled() && !c->destroy_pending())
            if (auto* h = dynamic_cast<H*>(c)) out.push_back(h);
    return out;
}

// Keeps the same filter as handlers_on, so a node picked through it has a receiver for that kind
// when the event is delivered.
template <class H>
bool has_handler(const Node& node) {
    for (size_t i = 0; i < node.component_count(); ++i) {
        const Component* c = node.component_at(i);
        if (c->is_active_and_enabled() && !c->destroy_pending() && dynamic_cast<const H*>(c)) return true;
    }
    return false;
}

// The hit object itself or its nearest ancestor with a handler of kind H.
template <class H>
Node* handler_for(Node* hit) {
    for (Node* n = hit; n; n = n->parent())
        if (has_handler<H>(*n)) return n;
    return nullptr;
}

// The event is taken by value, so naming the handler here leaves the caller's gesture_ unchanged.
// A null target is a no-op, which lets callers pass an empty lookup or an expired weak reference
// straight in.
template <class H, class Fn>
void deliver(Node* target, PointerEvent event, Fn call) {
    if (!target) return;
    event.handler = target;
    for (H* h : handlers_on<H>(*target)) {
        // A handler may destroy or deactivate things; each call is guarded.
        guarded("pointer handler", [&] { call(*h, event); });
    }
}

float distance(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

Input::TapTrace trace_of(Vec2 p, Node* hit, Node* handler, bool clicked) {
    Input::TapTrace trace{p, hit, handler, {}};
    if (!handler) return trace;
    for (Component* c : handler->components()) {
        bool takes = clicked ? dynamic_cast<PointerClickHandler*>(c) != nullptr : dynamic_cast<PointerDownHandler*>(c) != nullptr;
        if (takes && c->is_active_and_enabled()) trace.handler_types.push_back(c->type_name());
    }
    return trace;
}

}  // namespace

Input& Input::instance() {
    Engine& engine = Engine::current();
    if (Input* input = engine.system<Input>()) return *input;
    // The failed lookup above was cached as null; add_system clears that cache, so the next call
    // finds the new system.
    return engine.add_system(std::make_unique<Input>());
}

void Input::pointer_down(Vec2 p) { queue_.push_back({Kind::Down, p, {}}); }
void Input::pointer_move(Vec2 p) { queue_.push_back({Kind::Move, p, {}}); }
void Input::pointer_up(Vec2 p) { queue_.push_back({Kind::Up, p, {}}); }

void Input::tap(const Node& node) { tap_at(world_rect(node).center()); }

void Input::tap_at(Vec2 p) {
    pointer_down(p);
    pointer_up(p);
}

void Input::drag(Vec2 from, Vec2 to, int steps) {
    pointer_down(from);
    // A count below 1 still gives one move, without which no drag could begin. With 4 steps from x
    // = 0 to x = 100 the moves go to 25, 50, 75 and 100, and the release follows at 100.
    if (steps < 1) steps = 1;
    for (int i = 1; i <= steps; ++i) {
        float t = float(i) / float(steps);
        pointer_move({lerp(from.x, to.x, t), lerp(from.y, to.y, t)});
    }
    pointer_up(to);
}

void Input::type_text(const std::string& utf8) { queue_.push_back({Kind::Text, {}, utf8}); }
void Input::backspace() { queue_.push_back({Kind::Backspace, {}, {}}); }
void Input::submit() { queue_.push_back({Kind::Submit, {}, {}}); }

// The engine:: prefix is needed: the plain name would find this one-argument member instead of the
// free function.
Vec2 Input::screen_to_canvas(Vec2 pixel) { return engine::screen_to_canvas(pixel, main_viewport_pixels()); }

Node* Input::hit_test(Vec2 p) {
    if (!Canvas::reference_rect().contains(p)) return nullptr;
    // The graphics in draw order: the front-most is the last one hit.
    const auto& graphics = Engine::current().tree().components_of_type<Graphic>();
    LayoutMemo layouts;
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
        Component* c = it->get();
        if (c && c->node().active_in_hierarchy() && static_cast<Graphic*>(c)->hit_by(p)) return &c->node();
    }
    return nullptr;
}

// Goes through the weak reference each time, so the result is null when nothing is focused;
// callers check it before use.
InputField* Input::focused_field() const {
    Component* c = focused_.get();
    return c ? dynamic_cast<InputField*>(c) : nullptr;
}

void Input::set_focus(InputField* field) { focused_ = field; }

void Input::pre_update() {
    // Handlers may queue more input (a script's tap inside a click): that
    // waits for the next frame.
    if (queue_.empty()) return;
    std::deque<Queued> batch;
    // The swap leaves queue_ empty, so a handler that queues input pushes into a different
    // container from the one being iterated.
    batch.swap(queue_);
    for (const Queued& q : batch) process(q);
}

void Input::scene_unloaded() {
    reset_gesture();
    // Moves and releases still to come from a press in the old scene are then ignored until the
    // next press.
    pressed_ = false;
}

void Input::reset_gesture() {
    gesture_ = PointerEvent{};
    press_handler_.reset();
    click_target_.reset();
    drag_handler_.reset();
    drag_started_ = false;
}

void Input::process(const Queued& q) {
    // Read anew for each event, so a handler that changes the event system's state affects later
    // events of the same batch.
    bool enabled = EventSystem::pointer_input_enabled();
    switch (q.kind) {
        case Kind::Down:
            // Set even when input is disabled. The gesture is then empty, so if input comes back
            // before the release, on_up finds no press handler and no click results.
            pressed_ = true;
            position_ = q.position;
            if (enabled) on_down(q.position);
            else reset_gesture();
            break;
        case Kind::Move:
            position_ = q.position;
            if (enabled && pressed_) on_move(q.position);
            break;
        case Kind::Up:
            position_ = q.position;
            if (enabled && pressed_) on_up(q.position);
            pressed_ = false;
            // Has to follow on_up, which still reads the stored targets. It also runs when input
            // is disabled, so no target outlives its release.
            reset_gesture();
            break;
        case Kind::Text:
            if (InputField* f = focused_field(); f && enabled) f->type_text(q.text);
            break;
        case Kind::Backspace:
            if (InputField* f = focused_field(); f && enabled) f->backspace();
            break;
        case Kind::Submit:
            if (InputField* f = focused_field(); f && enabled) f->end_edit();
            break;
    }
}

// The three lookups are independent and may end at different nodes: for a label inside a button
// inside a draggable list, the press and click can belong to the button and the drag to the list.
void Input::on_down(Vec2 p) {
    reset_gesture();
    Node* hit = hit_test(p);
    gesture_.position = p;
    gesture_.press_position = p;
    gesture_.raw_hit = hit;
    gesture_.press_raw_hit = hit;

    Node* down = handler_for<PointerDownHandler>(hit);
    Node* click = handler_for<PointerClickHandler>(hit);
    // The press belongs to the down handler, or else to the click handler.
    press_handler_ = down ? down : click;
    click_target_ = click;
    drag_handler_ = handler_for<DragHandler>(hit);

    // A press anywhere but on the focused field ends its edit.
    if (InputField* f = focused_field(); f && press_handler_.get() != &f->node()) f->end_edit();

    // Delivered last, so a down handler runs with the targets stored and any other field's edit
    // already ended.
    deliver<PointerDownHandler>(down, gesture_, [](PointerDownHandler& h, const PointerEvent& e) { h.on_pointer_down(e); });
}

void Input::on_move(Vec2 p) {
    // Measured from the previous pointer position, which advances on moves below the threshold
    // too. After a press at x = 0, a move to 6 starts nothing; a move to 12 is beyond 10 and
    // starts the drag with a delta of 6.
    gesture_.delta = p - gesture_.position;
    gesture_.position = p;
    gesture_.raw_hit = hit_test(p);
    if (!drag_started_) {
        if (!drag_handler_ || distance(p, gesture_.press_position) <= drag_threshold) return;
        drag_started_ = true;
        gesture_.dragging = true;
        // A drag is no click.
        click_target_.reset();
        deliver<DragHandler>(drag_handler_.get(), gesture_, [](DragHandler& h, const PointerEvent& e) { h.on_begin_drag(e); });
    }
    // The move that starts a drag delivers on_begin_drag and then on_drag with the same position.
    deliver<DragHandler>(drag_handler_.get(), gesture_, [](DragHandler& h, const PointerEvent& e) { h.on_drag(e); });
}

// The order is fixed: release, click, tracer, end of drag. The release goes to the node that took
// the press, wherever the pointer is now.
void Input::on_up(Vec2 p) {
    gesture_.delta = p - gesture_.position;
    gesture_.position = p;
    Node* hit = hit_test(p);
    gesture_.raw_hit = hit;
    Node* press = press_handler_.get();
    deliver<PointerUpHandler>(press, gesture_, [](PointerUpHandler& h, const PointerEvent& e) { h.on_pointer_up(e); });
    Node* click_now = handler_for<PointerClickHandler>(hit);
    // The press handler, the click target from press time and the click handler under the pointer
    // must be one node. If a child took the press and only its parent handles clicks, they differ
    // and there is no click; after a drag the click target is empty, with the same result.
    bool clicked = press && click_target_.get() == press && click_now == press;
    // Taken before the click runs: a handler may destroy what it names.
    TapTrace trace;
    if (tracer_) trace = trace_of(p, hit, press, clicked);
    if (clicked)
        deliver<PointerClickHandler>(press, gesture_, [](PointerClickHandler& h, const PointerEvent& e) { h.on_pointer_click(e); });
    if (tracer_) guarded("tap tracer", [&] { tracer_(trace); });
    if (drag_started_)
        deliver<DragHandler>(drag_handler_.get(), gesture_, [](DragHandler& h, const PointerEvent& e) { h.on_end_drag(e); });
}

}  // namespace engine
