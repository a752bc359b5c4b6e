/*
 * Grows the point list on demand and binds it for scenes.
 */
#include "engine/ui/line_renderer.h"

#include "engine/reflect/class_binder.h"

namespace engine {

void LineRenderer::set_position(size_t index, Vec3 point) {
    // Index 3 on an empty list makes four points.
    if (positions.size() <= index) positions.resize(index + 1);
    positions[index] = point;
}

void LineRenderer::bind(ClassBinder<LineRenderer>& b) { b.field("positions", &LineRenderer::positions); }

}  // namespace engine
