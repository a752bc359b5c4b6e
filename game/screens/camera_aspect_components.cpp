#include "game/screens/camera_aspect_components.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/camera.h"

namespace {

// Two decimals, ties to the even neighbour.
float round2(double v) { return static_cast<float>(std::nearbyint(v * 100) / 100); }

}  // namespace

void CameraAspectComponents::bind(engine::ClassBinder<CameraAspectComponents>& b) {
    b.field("_sizeH", &CameraAspectComponents::_sizeH).field("_sizeW", &CameraAspectComponents::_sizeW);
}

void CameraAspectComponents::awake() {
    int width = engine::Screen::width(), height = engine::Screen::height();
    auto* camera = node().get_component<engine::Camera>();
    // A screen of no size (a minimised window) has no proportion to fit.
    if (camera && width > 0 && height > 0 && _sizeW > 0) {
        double d = double(_sizeH) / _sizeW;
        double s = double(height) / width;
        if (d > s) camera->viewport = {round2((1 - s / d) * 0.5), 0, round2(s / d), 1};
        else if (d < s) camera->viewport = {0, round2((1 - d / s) * 0.5), 1, round2(d / s)};
    }
    engine::Engine::current().tree().destroy(this);
}
