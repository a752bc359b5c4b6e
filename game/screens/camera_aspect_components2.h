#pragma once
#include "engine/reflect/class_binder.h"
#include "engine/scene/component.h"

// Widens the camera's view on screens narrower than 9:16, so the design's
// full width stays in view. Acts once when it wakes.
class CameraAspectComponents2 : public engine::Component {
public:
    static void bind(engine::ClassBinder<CameraAspectComponents2>& b);

    void awake() override;

    int MaxDesignHeight = 1136;
    int MaxDesignWidth = 640;
    float DesignRatioW = 9;
    float DesignRatioH = 16;
    float DefaultOrthographicSize = 5;
};
