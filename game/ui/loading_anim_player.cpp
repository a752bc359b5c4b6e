#include "game/ui/loading_anim_player.h"

#include "engine/scene/node.h"
#include "engine/tween/tweens.h"

void LoadingAnimPlayer::bind(engine::ClassBinder<LoadingAnimPlayer>& b) { b.field("circles", &LoadingAnimPlayer::circles); }

void LoadingAnimPlayer::start() {
    const int n = static_cast<int>(circles.size());
    for (int i = 0; i < n; ++i) {
        engine::Image* circle = circles[i].get();
        if (!circle) continue;
        engine::Node& dot = circle->node();
        dot.rect().anchored_position = {float((i - n / 2) * 50), 0};
        // Each circle waits its turn, hops, then rests for the rest of the
        // round, so every loop lasts as long and the wave keeps its shape.
        double lead = double(i) / n * 0.5;
        double rest = double(n - 1 - i) / n * 0.5;
        engine::tween::sequence()
            .append_interval(lead)
            .append(engine::tween::move_anchored_y(dot, 30, 0.25))
            .append(engine::tween::move_anchored_y(dot, 0, 0.25))
            .append_interval(rest)
            .set_loops(-1, engine::LoopType::Restart)
            .set_link(node());
    }
}
