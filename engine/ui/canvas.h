#pragma once
#include "engine/core/math.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/component.h"

namespace engine {

// The screen-space root of the UI. Its rect is always the reference canvas,
// 640×1136 portrait with the origin at the bottom-left, whatever its own
// layout says; the window scales the canvas uniformly into the camera's
// viewport (see canvas_to_screen / screen_to_canvas).
class Canvas : public Component {
public:
    static constexpr float reference_width = 640;
    static constexpr float reference_height = 1136;

    static Rect reference_rect() { return {0, 0, reference_width, reference_height}; }

    static void bind(ClassBinder<Canvas>&) {}
};

// Room the screen keeps below the canvas for a strip that is not part of the
// game (the simulated ad banner), in canvas units: the canvas and the band
// are fitted into the viewport together, the band under the canvas, so that
// the strip covers nothing of the game. Kept per engine; 0 by default.
float canvas_bottom_band();
void set_canvas_bottom_band(float units);

// Where the canvas lies on a screen: the largest rect of the canvas's
// proportions (with the band below it) centred in `viewport_px` (pixels,
// origin at the top-left).
Rect canvas_screen_rect(Rect viewport_px);
// The canvas and its band: what the screen shows of the game's drawing.
Rect shown_screen_rect(Rect viewport_px);
// Screen pixels (origin top-left, y down) to canvas units (origin
// bottom-left, y up), and back.
Vec2 screen_to_canvas(Vec2 pixel, Rect viewport_px);
Vec2 canvas_to_screen(Vec2 point, Rect viewport_px);

}  // namespace engine
