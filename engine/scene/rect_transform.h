#pragma once
#include "engine/core/math.h"

namespace engine {

// The rect layout every node carries. Positions are in canvas units (the
// reference canvas is 640×1136, origin at the bottom-left).
struct RectTransform {
    Vec2 anchor_min{0.5f, 0.5f};
    Vec2 anchor_max{0.5f, 0.5f};
    Vec2 anchored_position{0, 0};
    Vec2 size_delta{100, 100};
    Vec2 pivot{0.5f, 0.5f};
    float rotation = 0;  // degrees about z
    Vec2 scale{1, 1};

    // Anchors 0..1, offsets 0, pivot 0.5, no rotation, scale 1.
    void stretch_to_parent();

    Vec2 offset_min() const;
    Vec2 offset_max() const;
    void set_offsets(Vec2 min, Vec2 max);

    // The rect in the parent's space, given the parent's own rect.
    Rect rect_in(const Rect& parent) const;
};

}  // namespace engine
