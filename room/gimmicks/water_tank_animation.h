#pragma once
#include "engine/reflect/class_binder.h"
#include "engine/scene/component.h"

namespace engine {
class Node;
}

// The fed tank's picture: each time its window is shown, the fish's
// "after" picture fades in over a second, with what is drawn on it.
class water_tank_animation : public engine::Component {
public:
    static void bind(engine::ClassBinder<water_tank_animation>& b);

    void execAnimation();

private:
    static void fadeDrawnOn(engine::Node& picture, float from, float to);
};
