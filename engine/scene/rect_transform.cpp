/*
 * Turns anchors, pivot, position and size into a rectangle in the parent's space. The offsets are
 * the distances from the anchor points to the rectangle's corners, and set_offsets is the inverse
 * of reading them. Rotation plays no part in the result.
 */
#include "engine/scene/rect_transform.h"

namespace engine {

void RectTransform::stretch_to_parent() {
    anchor_min = {0, 0};
    anchor_max = {1, 1};
    anchored_position = {0, 0};
    size_delta = {0, 0};
    pivot = {0.5f, 0.5f};
    rotation = 0;
    scale = {1, 1};
}

Vec2 RectTransform::offset_min() const {
    // Position 10, size 100 and pivot 0.5 give -40 here and 60 in offset_max.
    return {anchored_position.x - size_delta.x * pivot.x, anchored_position.y - size_delta.y * pivot.y};
}

Vec2 RectTransform::offset_max() const {
    return {anchored_position.x + size_delta.x * (1 - pivot.x),
            anchored_position.y + size_delta.y * (1 - pivot.y)};
}

void RectTransform::set_offsets(Vec2 min, Vec2 max) {
    // The size comes first because the position is derived from it.
    size_delta = max - min;
    anchored_position = {min.x + size_delta.x * pivot.x, min.y + size_delta.y * pivot.y};
}

Rect RectTransform::rect_in(const Rect& parent) const {
    float ax0 = parent.x + parent.width * anchor_min.x;
    float ay0 = parent.y + parent.height * anchor_min.y;
    float ax1 = parent.x + parent.width * anchor_max.x;
    float ay1 = parent.y + parent.height * anchor_max.y;
    Vec2 lo = offset_min();
    Vec2 hi = offset_max();
    Rect r{ax0 + lo.x, ay0 + lo.y, (ax1 + hi.x) - (ax0 + lo.x), (ay1 + hi.y) - (ay0 + lo.y)};
    if (scale.x != 1 || scale.y != 1) {
        // Scale about the pivot.
        float px = r.x + r.width * pivot.x;
        float py = r.y + r.height * pivot.y;
        // px must be fixed before r changes. With x 50, width 100, pivot 0.5 and scale 2, px is
        // 100, x becomes 0 and the width 200.
        r.x = px - (px - r.x) * scale.x;
        r.y = py - (py - r.y) * scale.y;
        r.width *= scale.x;
        r.height *= scale.y;
    }
    return r;
}

}  // namespace engine
