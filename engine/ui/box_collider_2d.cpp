/*
 * Works out collider boxes from the node's scale and position, and finds which node's box holds a
 * point.
 */
#include "engine/ui/box_collider_2d.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/world_rect.h"

namespace engine {

Rect BoxCollider2D::world_box() const {
    Vec2 s = world_scale(node());
    Vec2 off{offset.x * s.x, offset.y * s.y};
    if (size.x == 0 && size.y == 0) {
        Rect r = world_rect(node());
        Vec2 lo = canvas_to_world({r.x, r.y});
        return {lo.x + off.x, lo.y + off.y, r.width, r.height};
    }
    Vec2 centre = world_position(node()) + off;
    // Position (10, 5), scale (-2, 1), size 4 x 2 and offset (1, 0) give centre (8, 5) and the box
    // {4, 4, 8, 2}; abs keeps a mirrored width positive.
    float w = std::abs(size.x * s.x), h = std::abs(size.y * s.y);
    return {centre.x - w / 2, centre.y - h / 2, w, h};
}

void BoxCollider2D::bind(ClassBinder<BoxCollider2D>& b) {
    b.field("size", &BoxCollider2D::size).field("offset", &BoxCollider2D::offset);
}

Node* Physics2D::raycast(Vec2 world_point) {
    // Overwritten by each match during the walk, so the last one wins.
    Node* hit = nullptr;
    Engine::current().tree().walk(
        [&](Node& n) {
            if (n.destroy_pending()) return;
            for (BoxCollider2D* c : n.get_components<BoxCollider2D>())
                if (c->is_active_and_enabled() && c->world_box().contains(world_point)) hit = &n;
        },
        true);
    return hit;
}

}  // namespace engine
