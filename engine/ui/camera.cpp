#include "engine/ui/camera.h"

#include "engine/engine.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_codec.h"
#include "engine/ui/world_rect.h"

namespace engine {

namespace {
// The one screen of the process: the window sets it when it opens or is
// resized; headless it keeps the design size unless a test changes it.
struct ScreenSize {
    int width = int(Canvas::reference_width);
    int height = int(Canvas::reference_height);
};
ScreenSize& screen_size() {
    static ScreenSize size;
    return size;
}
}  // namespace

int Screen::width() { return screen_size().width; }
int Screen::height() { return screen_size().height; }
void Screen::set_size(int width, int height) {
    // A minimised window has no size: 0 is reported as it is, and whoever
    // divides by the size checks for it.
    screen_size().width = width > 0 ? width : 0;
    screen_size().height = height > 0 ? height : 0;
}

Camera* Camera::main() {
    // The tree keeps the list of cameras until it changes; activity and
    // enabling are read as they are now.
    for (const Weak<Component>& weak : Engine::current().tree().components_of_type<Camera>()) {
        Component* c = weak.get();
        if (c && c->is_active_and_enabled() && !c->destroy_pending() && !c->node().destroy_pending())
            return static_cast<Camera*>(c);
    }
    return nullptr;
}

Rect Camera::pixel_rect() const {
    float w = float(Screen::width()), h = float(Screen::height());
    return {viewport.x * w, (1 - viewport.y - viewport.height) * h, viewport.width * w, viewport.height * h};
}

Vec2 Camera::screen_to_world(Vec2 pixel) const { return canvas_to_world(screen_to_canvas(pixel, pixel_rect())); }

void Camera::bind(ClassBinder<Camera>& b) {
    b.field("viewport", &Camera::viewport)
        .field("orthographicSize", &Camera::orthographic_size)
        .field("background", &Camera::background);
}

Rect main_viewport_pixels() {
    if (Camera* c = Camera::main()) return c->pixel_rect();
    return {0, 0, float(Screen::width()), float(Screen::height())};
}

}  // namespace engine
