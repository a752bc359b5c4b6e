#pragma once
#include "engine/core/observable.h"
#include "engine/reflect/class_binder.h"
#include "engine/scene/component.h"

// Fits the camera's view to the stage once at start and again whenever the
// observed screen size changes; it changes the camera only when the display
// is taller than the stage.
class CameraFitter : public engine::Component {
public:
    static void bind(engine::ClassBinder<CameraFitter>& b);

    void start() override;
    void on_destroy() override;

    static inline float stageHeight = 1120;
    static inline float stageWidth = 640;
    static inline float displayHeight = 0;
    static inline float displayWidth = 0;
    static inline float screenHeight = 0;
    static inline float screenWidth = 0;
    static inline float h_aspect = 1;
    static inline float w_aspect = 1;
    static inline float stageScale = 1;
    static inline engine::Observable<float> r_screenHeight{0};
    static inline engine::Observable<float> r_screenWidth{0};

private:
    void Fit();

    int height_token_ = 0;
    int width_token_ = 0;
};
