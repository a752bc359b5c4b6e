/*
 * Fits the reference canvas into a viewport at one uniform scale and maps points both ways, each
 * conversion taking its offset and scale from the same fitted rect.
 */
#include "engine/ui/canvas.h"

#include <algorithm>

namespace engine {

Rect canvas_screen_rect(Rect viewport) {
    float scale = std::min(viewport.width / Canvas::reference_width, viewport.height / Canvas::reference_height);
    // Written as a negation so that a NaN scale is turned away along with zero and negative ones.
    if (!(scale > 0)) return {viewport.x, viewport.y, 0, 0};
    float w = Canvas::reference_width * scale;
    float h = Canvas::reference_height * scale;
    // A 1280×1136 viewport gives min(2, 1) = 1, so 320 pixels stay free on each side.
    return {viewport.x + (viewport.width - w) / 2, viewport.y + (viewport.height - h) / 2, w, h};
}

Vec2 screen_to_canvas(Vec2 pixel, Rect viewport) {
    Rect r = canvas_screen_rect(viewport);
    if (r.width <= 0 || r.height <= 0) return {0, 0};
    float scale = r.width / Canvas::reference_width;
    return {(pixel.x - r.x) / scale, (r.y + r.height - pixel.y) / scale};
}

Vec2 canvas_to_screen(Vec2 point, Rect viewport) {
    Rect r = canvas_screen_rect(viewport);
    float scale = r.width / Canvas::reference_width;
    return {r.x + point.x * scale, r.y + r.height - point.y * scale};
}

}  // namespace engine
