/*
 * Starts two endless light sweeps, each a linear turn to a first angle and then to a second, begun
 * again from the start every round.
 */
#include "game/ui/lite_animation.h"

#include "engine/scene/node.h"
#include "engine/tween/tweens.h"

namespace {

void sweep(engine::Node& host, engine::Node* light, float first, float second) {
    // A light missing from the scene is skipped, so the other still sweeps.
    if (!light) return;
    engine::tween::sequence()
        .append(engine::tween::rotate(*light, first, 6).set_ease(engine::Ease::Linear))
        .append(engine::tween::rotate(*light, second, 6).set_ease(engine::Ease::Linear))
        .set_ease(engine::Ease::Linear)
        .set_loops(-1, engine::LoopType::Restart)
        .set_delay(0.5)
        .set_link(host);
}

}  // namespace

void LiteAnimation::bind(engine::ClassBinder<LiteAnimation>&) {}

void LiteAnimation::start() {
    sweep(node(), node().find_child("lite1"), -80, -20);
    sweep(node(), node().find_child("lite2"), 40, -20);
}
