/*
 * Sets the camera's orthographic size once on waking, from the screen's proportion: a fixed
 * default, or a computed size when the screen is narrower than the design ratio.
 */
#include "game/screens/camera_aspect_components2.h"

#include "engine/ui/camera.h"

void CameraAspectComponents2::bind(engine::ClassBinder<CameraAspectComponents2>& b) {
    b.field("MaxDesignHeight", &CameraAspectComponents2::MaxDesignHeight)
        .field("MaxDesignWidth", &CameraAspectComponents2::MaxDesignWidth)
        .field("DesignRatioW", &CameraAspectComponents2::DesignRatioW)
        .field("DesignRatioH", &CameraAspectComponents2::DesignRatioH)
        .field("DefaultOrthographicSize", &CameraAspectComponents2::DefaultOrthographicSize);
}

void CameraAspectComponents2::awake() {
    auto* camera = node().get_component<engine::Camera>();
    int width = engine::Screen::width(), height = engine::Screen::height();
    // Leaves the camera untouched and also guards the divisions below against zero.
    if (!camera || width <= 0 || height <= 0) return;
    camera->orthographic_size = DefaultOrthographicSize;
    // The casts matter, as integer division would give 0 for any portrait screen. 720 x 1280
    // equals 9:16 exactly and keeps the default.
    if (float(width) / float(height) < DesignRatioW / DesignRatioH) {
        camera->background = {0, 0, 0, 0.1f};
        // The size grows as the screen gets narrower: 640 x 1280 gives 2 * 640 * 0.5 = 640.
        camera->orthographic_size = float(height) / float(width) * float(MaxDesignWidth) * 0.5f;
    }
}
