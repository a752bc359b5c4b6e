#pragma once

namespace engine {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InOutSine };

// The default ease of a tween.
constexpr Ease default_ease = Ease::OutQuad;

// Maps progress 0..1 to eased progress 0..1.
float evaluate_ease(Ease ease, float t);

}  // namespace engine
