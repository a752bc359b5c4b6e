/*
 * Maps clamped progress to an eased value by closed formulas, so input outside 0..1 gives the end
 * values.
 */
#include "engine/tween/ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

float evaluate_ease(Ease ease, float t) {
    t = std::clamp(t, 0.f, 1.f);
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2 - t);
        // Two mirrored halves: 0.25 gives 0.125 and 0.75 gives 0.875.
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::InOutSine: return 0.5f * (1 - std::cos(std::numbers::pi_v<float> * t));
    }
    return t;
}

}  // namespace engine
