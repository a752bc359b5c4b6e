#pragma once
#include "engine/core/math.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/component.h"

namespace engine {

class Node;

// An axis-aligned box around its node's position, in world units (see
// world_rect.h). A size of 0 means the node's own rect.
class BoxCollider2D : public Component {
public:
    Vec2 size{0, 0};
    Vec2 offset{0, 0};

    // The box in world units, scaled with the node.
    Rect world_box() const;

    // Scene fields: "size", "offset".
    static void bind(ClassBinder<BoxCollider2D>& b);
};

// 2D ray cast along the view axis: the front-most (last in draw order)
// active, enabled box collider containing the point, or nullptr.
class Physics2D {
public:
    static Node* raycast(Vec2 world_point);
};

}  // namespace engine
