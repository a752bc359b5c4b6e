/*
 * Builds tweens from getter and setter closures and registers them with the current engine's
 * TweenManager. make() wraps the closures in a ValueTween, and play() adds it and returns a weak
 * handle. Nothing moves until the manager's post_update, so settings chained on the handle are in
 * place before the first step, and the getter is read only when the tween starts.
 */
#include "engine/tween/tweens.h"

#include "engine/scene/component.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/world_rect.h"

namespace engine {

namespace {

float mix(float a, float b, float t) { return lerp(a, b, t); }
Vec2 mix(Vec2 a, Vec2 b, float t) { return {lerp(a.x, b.x, t), lerp(a.y, b.y, t)}; }
Color mix(Color a, Color b, float t) {
    return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}

// From the getter's value when the tween starts to `to`.
template <class V>
class ValueTween : public Tween {
public:
    // A null target leaves has_target_ false, so no target's death ends the tween. A negative
    // duration becomes 0, which reaches its end at the first step.
    ValueTween(Object* target, std::function<V()> getter, std::function<void(V)> setter, V to, double duration)
        : getter_(std::move(getter)), setter_(std::move(setter)), to_(to) {
        duration_ = duration > 0 ? duration : 0;
        if (target) {
            target_ = target;
            has_target_ = true;
        }
    }
    void set_from(V from) {
        from_ = from;
        has_from_ = true;
    }

protected:
    // Runs once, when the tween starts; a value given by set_from() wins over the getter.
    void start_values() override {
        if (!has_from_ && getter_) from_ = getter_();
    }
    void apply(float eased) override {
        // With Linear ease, 10 to 20 at a quarter of the duration sends 12.5 to the setter.
        if (setter_) setter_(mix(from_, to_, eased));
    }

private:
    std::function<V()> getter_;
    std::function<void(V)> setter_;
    V from_{};
    V to_;
    bool has_from_ = false;
};

class CallTween : public Tween {
public:
    explicit CallTween(double delay) { duration_ = delay > 0 ? delay : 0; }

protected:
    void apply(float) override {}
};

template <class V>
TweenRef play(std::shared_ptr<ValueTween<V>> t) {
    TweenManager::instance().add(t);
    return TweenRef(t);
}

template <class V>
TweenRef make(Object* target, std::function<V()> getter, std::function<void(V)> setter, V to, double duration) {
    return play(std::make_shared<ValueTween<V>>(target, std::move(getter), std::move(setter), to, duration));
}

}  // namespace

namespace tween {

TweenRef move_anchored(Node& node, Vec2 to, double duration) {
    // The closures hold a raw pointer, so the node is also passed as the target, whose weak
    // pointer is tested before a step is taken. The node, graphic and group tweens below follow
    // the same pattern.
    Node* n = &node;
    return make<Vec2>(n, [n] { return n->rect().anchored_position; }, [n](Vec2 v) { n->rect().anchored_position = v; },
                      to, duration);
}

TweenRef move_anchored_x(Node& node, float to, double duration) {
    Node* n = &node;
    // Reads and writes x alone, so a tween of y can run on the same node.
    return make<float>(n, [n] { return n->rect().anchored_position.x; },
                       [n](float v) { n->rect().anchored_position.x = v; }, to, duration);
}

TweenRef move_anchored_y(Node& node, float to, double duration) {
    Node* n = &node;
    return make<float>(n, [n] { return n->rect().anchored_position.y; },
                       [n](float v) { n->rect().anchored_position.y = v; }, to, duration);
}

TweenRef move(Node& node, Vec2 to, double duration) {
    Node* n = &node;
    return make<Vec2>(n, [n] { return world_position(*n); }, [n](Vec2 v) { set_world_position(*n, v); }, to,
                      duration);
}

TweenRef move_y(Node& node, float to, double duration) {
    Node* n = &node;
    // x is read afresh at each step and written back, so other changes to x survive.
    return make<float>(n, [n] { return world_position(*n).y; },
                       [n](float v) { set_world_position(*n, {world_position(*n).x, v}); }, to, duration);
}

TweenRef rotate(Node& node, float to, double duration) {
    Node* n = &node;
    return make<float>(n, [n] { return n->rect().rotation; }, [n](float v) { n->rect().rotation = v; }, to, duration);
}

TweenRef scale(Node& node, Vec2 to, double duration) {
    Node* n = &node;
    return make<Vec2>(n, [n] { return n->rect().scale; }, [n](Vec2 v) { n->rect().scale = v; }, to, duration);
}

TweenRef scale(Node& node, float to, double duration) { return scale(node, Vec2{to, to}, duration); }

TweenRef fade(Graphic& graphic, float to, double duration) {
    Graphic* g = &graphic;
    return make<float>(g, [g] { return g->color.a; }, [g](float v) { g->color.a = v; }, to, duration);
}

TweenRef fade(CanvasGroup& group, float to, double duration) {
    CanvasGroup* g = &group;
    return make<float>(g, [g] { return g->alpha; }, [g](float v) { g->alpha = v; }, to, duration);
}

TweenRef color(Graphic& graphic, Color to, double duration) {
    Graphic* g = &graphic;
    // Writes alpha too: together with a fade on the same graphic, whichever is stepped later in
    // the frame sets the alpha.
    return make<Color>(g, [g] { return g->color; }, [g](Color v) { g->color = v; }, to, duration);
}

TweenRef to(Object* target, std::function<float()> getter, std::function<void(float)> setter, float to,
            double duration) {
    return make<float>(target, std::move(getter), std::move(setter), to, duration);
}

TweenRef to(Object* target, float from, float to, std::function<void(float)> setter, double duration) {
    auto t = std::make_shared<ValueTween<float>>(target, nullptr, std::move(setter), to, duration);
    t->set_from(from);
    return play(t);
}

TweenRef delayed_call(double seconds, std::function<void()> fn, bool unscaled) {
    // The wait is the tween's duration, not its delay, so complete() on the handle runs fn at once
    // and a sequence reserves that time.
    auto t = std::make_shared<CallTween>(seconds);
    TweenManager::instance().add(t);
    TweenRef ref(t);
    ref.set_ease(Ease::Linear).set_update(unscaled).on_complete(std::move(fn));
    return ref;
}

// An empty sequence has duration 0 and completes at the next post_update, so add its items before
// then.
SequenceRef sequence() {
    auto s = std::make_shared<Sequence>();
    TweenManager::instance().add(s);
    return SequenceRef(s);
}

void kill(const Object& object, bool complete) {
    // Looks the manager up without creating one: where there is none, there is nothing to kill.
    if (!Engine::has_current()) return;
    if (auto* m = Engine::current().system<TweenManager>()) m->kill_for(object, complete);
}

}  // namespace tween
}  // namespace engine
