/*
 * Places the node each frame from the game clock, as an offset from its position at start, so no
 * error builds up.
 */
#include "room/gimmicks/makerRotate.h"

#include <cmath>

#include "engine/engine.h"

void makerRotate::start() {
    speed = 2;
    radius = 200;
    defPosition = node().rect().anchored_position;
}

void makerRotate::update() {
    const double t = engine::Engine::current().time().time();
    // At t = 0 the offset is (0, 200); at π/4 seconds it is (200, 0).
    x = static_cast<float>(radius * std::sin(speed * t));
    y = static_cast<float>(radius * std::cos(speed * t));
    node().rect().anchored_position = {defPosition.x + x, defPosition.y + y};
}
