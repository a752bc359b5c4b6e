#pragma once
#include "engine/core/math.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/component.h"

namespace engine {

// Something drawn in a rect: the base of Image, RawImage and Text. A graphic
// with raycast_target set can be hit by the pointer; its own colour's alpha
// does not matter for that (transparent tap areas are common).
class Graphic : public Component {
public:
    Color color{1, 1, 1, 1};
    bool raycast_target = true;
    // Multiplies the colour as drawn, without changing it: a widget's state
    // (a button held down, or switched off) shades its picture.
    Color shade{1, 1, 1, 1};

    void set_alpha(float alpha) { color.a = alpha; }
    float alpha() const { return color.a; }

    // The colour's alpha times the alpha of every canvas group above it.
    float drawn_alpha() const;
    // Would a pointer at `canvas_point` hit this graphic, blockers aside:
    // active, enabled, a raycast target, inside its rect, and inside no
    // canvas group that blocks nothing.
    bool hit_by(Vec2 canvas_point) const;

    // Scene fields: "color", "raycastTarget".
    static void bind(ClassBinder<Graphic>& b);
};

}  // namespace engine
