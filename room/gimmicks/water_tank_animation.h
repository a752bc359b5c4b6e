#pragma once
#include "engine/reflect/class_binder.h"
#include "engine/scene/component.h"

// The fed tank's picture: each time its window is shown, the fish's
// "after" picture fades in over a second.
class water_tank_animation : public engine::Component {
public:
    static void bind(engine::ClassBinder<water_tank_animation>& b);

    void execAnimation();
};
