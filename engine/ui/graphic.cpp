/*
 * Combines a graphic's own state with the canvas groups around it, for drawing and for pointer
 * hits.
 */
#include "engine/ui/graphic.h"

#include "engine/ui/canvas_group.h"
#include "engine/ui/world_rect.h"

namespace engine {

float Graphic::drawn_alpha() const { return color.a * CanvasGroup::combined_alpha(node()); }

bool Graphic::hit_by(Vec2 canvas_point) const {
    // A pending destroy of the component or its node already ends hits, before the object is gone.
    if (!raycast_target || !is_active_and_enabled() || destroy_pending() || node().destroy_pending()) return false;
    if (!CanvasGroup::allows_raycasts(node())) return false;
    return world_rect(node()).contains(canvas_point);
}

void Graphic::bind(ClassBinder<Graphic>& b) {
    b.field("color", &Graphic::color).field("raycastTarget", &Graphic::raycast_target);
}

}  // namespace engine
