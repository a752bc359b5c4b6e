#pragma once
#include "engine/core/math.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/component.h"

namespace engine {

// The size of the screen (the window's drawable area) in pixels. The window
// front-end sets it (0 while the window is minimised); headless it is
// whatever a test sets (640×1136 by default).
class Screen {
public:
    static int width();
    static int height();
    static void set_size(int width, int height);
};

// What the scene is seen through. The viewport is normalised (0..1, origin
// at the bottom-left of the screen); the canvas is drawn inside it.
class Camera : public Component {
public:
    Rect viewport{0, 0, 1, 1};
    float orthographic_size = 5;
    Color background{0, 0, 0, 1};

    // The first active, enabled camera in hierarchy order, or nullptr.
    static Camera* main();

    // The viewport in screen pixels (origin at the top-left, y down).
    Rect pixel_rect() const;
    // A screen pixel to world units (canvas units from the canvas centre).
    Vec2 screen_to_world(Vec2 pixel) const;

    // Scene fields: "viewport" ([x, y, w, h]), "orthographicSize", "background".
    static void bind(ClassBinder<Camera>& b);
};

// The viewport of the main camera in pixels, or the whole screen.
Rect main_viewport_pixels();

}  // namespace engine
