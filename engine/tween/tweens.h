#pragma once
#include <functional>

#include "engine/core/math.h"
#include "engine/tween/tween.h"

namespace engine {

class Node;
class Graphic;
class CanvasGroup;
class Object;

// The tweens the game makes. Each starts playing (default ease out-quad,
// scaled time) and returns a handle for its settings; the node, graphic or
// group is its target.
namespace tween {

// The anchored position (the local layout position).
TweenRef move_anchored(Node& node, Vec2 to, double duration);
TweenRef move_anchored_x(Node& node, float to, double duration);
TweenRef move_anchored_y(Node& node, float to, double duration);
// World position (see world_rect.h).
TweenRef move(Node& node, Vec2 to, double duration);
TweenRef move_y(Node& node, float to, double duration);
// z rotation in degrees, straight from the present angle to `to` (no
// wrapping to the short way).
TweenRef rotate(Node& node, float to, double duration);
TweenRef scale(Node& node, Vec2 to, double duration);
TweenRef scale(Node& node, float to, double duration);
TweenRef fade(Graphic& graphic, float to, double duration);
TweenRef fade(CanvasGroup& group, float to, double duration);
TweenRef color(Graphic& graphic, Color to, double duration);
// From the getter's value at the start to `to`; `setter` gets every step.
// `target` (may be null) kills the tween when it dies.
TweenRef to(Object* target, std::function<float()> getter, std::function<void(float)> setter, float to,
            double duration);
TweenRef to(Object* target, float from, float to, std::function<void(float)> setter, double duration);
// A call after `seconds` (unscaled when asked), as a tween of no target.
TweenRef delayed_call(double seconds, std::function<void()> fn, bool unscaled = false);
SequenceRef sequence();

// Kills the tweens whose target or host is `object`.
void kill(const Object& object, bool complete = false);

}  // namespace tween
}  // namespace engine
