/*
 * Sets the spotlight's alpha anew on each update from the game time alone, so the fade doesn't
 * depend on the frame rate.
 */
#include "room/gimmicks/w_f_wall_object_spotlight.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/ui/image.h"

void w_f_wall_object_spotlight::start() { spotlight = node().find_child("spotlight"); }

// Below zero the light is simply transparent.
void w_f_wall_object_spotlight::update() {
    engine::Node* light = spotlight.get();
    auto* image = light ? light->get_component<engine::Image>() : nullptr;
    if (!image) return;
    const double t = engine::Engine::current().time().time();
    // The cosine is 1 at t = 0, 0 near 0.79 and -1 near 1.57, so the light is dark for half of
    // each cycle.
    image->set_alpha(static_cast<float>(std::cos(2 * t)));
}
