#pragma once
#include "engine/reflect/class_binder.h"
#include "engine/scene/component.h"

// Letterboxes the camera of its object to the 640 x 1136 design: a screen
// relatively wider gets bars left and right, a taller one bars above and
// below. Acts once when it wakes, then removes itself.
class CameraAspectComponents : public engine::Component {
public:
    static void bind(engine::ClassBinder<CameraAspectComponents>& b);

    void awake() override;

    float _sizeH = 1136;
    float _sizeW = 640;
};
