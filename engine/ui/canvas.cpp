/*
 * Fits the reference canvas and the band below it into a viewport at one uniform scale, and
 * converts points between screen and canvas through the fitted rect. The band's height lives in an
 * engine system that the first set creates.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <memory>

#include "engine/engine.h"

namespace engine {

namespace {

// The band's height, kept per engine.
class CanvasBand : public System {
public:
    float height = 0;
};

}  // namespace

float canvas_bottom_band() {
    if (!Engine::has_current()) return 0;
    const CanvasBand* band = Engine::current().system<CanvasBand>();
    return band ? band->height : 0;
}

void set_canvas_bottom_band(float units) {
    Engine& engine = Engine::current();
    CanvasBand* band = engine.system<CanvasBand>();
    if (!band) band = &engine.add_system(std::make_unique<CanvasBand>());
    band->height = std::max(0.f, units);
}

Rect shown_screen_rect(Rect viewport) {
    float band = canvas_bottom_band();
    float tall = Canvas::reference_height + band;
    // The tighter side decides: a 1280×1200 viewport with a band of 64 gives min(2, 1) = 1, so a
    // 640×1200 rect with 320 pixels free on each side.
    float scale = std::min(viewport.width / Canvas::reference_width, viewport.height / tall);
    // Negated so that a NaN scale ends here too.
    if (!(scale > 0)) return {viewport.x, viewport.y, 0, 0};
    float w = Canvas::reference_width * scale;
    float h = tall * scale;
    return {viewport.x + (viewport.width - w) / 2, viewport.y + (viewport.height - h) / 2, w, h};
}

Rect canvas_screen_rect(Rect viewport) {
    Rect shown = shown_screen_rect(viewport);
    float scale = shown.width / Canvas::reference_width;
    return {shown.x, shown.y, shown.width, Canvas::reference_height * scale};
}

Vec2 screen_to_canvas(Vec2 pixel, Rect viewport) {
    Rect r = canvas_screen_rect(viewport);
    if (r.width <= 0 || r.height <= 0) return {0, 0};
    float scale = r.width / Canvas::reference_width;
    // y flips: the rect's bottom edge maps to 0.
    return {(pixel.x - r.x) / scale, (r.y + r.height - pixel.y) / scale};
}

Vec2 canvas_to_screen(Vec2 point, Rect viewport) {
    Rect r = canvas_screen_rect(viewport);
    // An empty rect needs no check here: scale 0 only multiplies and yields the viewport's corner.
    float scale = r.width / Canvas::reference_width;
    return {r.x + point.x * scale, r.y + r.height - point.y * scale};
}

}  // namespace engine
