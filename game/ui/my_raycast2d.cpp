/*
 * Converts the pointer position to world space on each update and publishes the raycast's result
 * in one static, shared slot.
 */
#include "game/ui/my_raycast2d.h"

#include "engine/input/input.h"
#include "engine/ui/box_collider_2d.h"
#include "engine/ui/world_rect.h"

void MyRaycast2D::bind(engine::ClassBinder<MyRaycast2D>&) {}

void MyRaycast2D::update() {
    engine::Vec2 world = engine::canvas_to_world(engine::Input::instance().pointer_position());
    HitObject = engine::Physics2D::raycast(world);
}
