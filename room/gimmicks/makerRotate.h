#pragma once
#include <cstdint>

#include "engine/core/math.h"
#include "engine/reflect/class_binder.h"
#include "engine/scene/component.h"

// A marker that circles its starting point: radius 200, starting at the top
// and turning clockwise, one turn every π seconds of game time.
class makerRotate : public engine::Component {
public:
    static void bind(engine::ClassBinder<makerRotate>&) {}

    void start() override;
    void update() override;

private:
    std::int32_t speed = 2;
    std::int32_t radius = 200;
    engine::Vec2 defPosition{0, 0};
    float x = 0;
    float y = 0;
};
