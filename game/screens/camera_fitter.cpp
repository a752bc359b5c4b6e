/*
 * Recomputes the camera's orthographic size at start and on each change signalled by the two
 * static observables, reading the real screen size every time.
 */
#include "game/screens/camera_fitter.h"

#include "engine/ui/camera.h"

void CameraFitter::bind(engine::ClassBinder<CameraFitter>&) {}

void CameraFitter::start() {
    Fit();
    height_token_ = r_screenHeight.changed.connect([this](const float&) { Fit(); });
    width_token_ = r_screenWidth.changed.connect([this](const float&) { Fit(); });
}

// The observables are static and outlive this component, so callbacks left connected would use a
// dangling this.
void CameraFitter::on_destroy() {
    r_screenHeight.changed.disconnect(height_token_);
    r_screenWidth.changed.disconnect(width_token_);
}

void CameraFitter::Fit() {
    auto* camera = node().get_component<engine::Camera>();
    int width = engine::Screen::width(), height = engine::Screen::height();
    if (!camera || width <= 0 || height <= 0) return;
    // A 640 x 1280 screen gives 2 / 1.75 * 560 = 640, and 640 x 1120 gives 560.
    if (displayHeight > stageHeight) camera->orthographic_size = float(height) / float(width) / 1.75f * 560;
}
