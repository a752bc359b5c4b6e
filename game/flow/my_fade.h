#pragma once
#include <functional>

#include "engine/reflect/class_binder.h"
#include "engine/scene/component.h"

// A per-frame fader for the image on its own object. Its user sets `speed`,
// `fadechain` and the callbacks, then `isFadeOut` or `isFadeIn`; the alpha
// moves by `speed` every frame (not every second) until it reaches the end.
class myFade : public engine::Component {
public:
    using Callback = std::function<void()>;

    static void bind(engine::ClassBinder<myFade>& b);

    void start() override;
    void update() override;

    void InitFade();
    // The fader's image covers the screen (and takes every tap) from now on;
    // after `delay` seconds of real time it darkens at `fadeSpeed`, calls
    // `onDark` and lightens again, then hides itself and calls `onLight`.
    void CoverAndChain(double delay, float fadeSpeed, Callback onDark, Callback onLight);

    bool isFadeOut = false;
    bool isFadeIn = false;
    bool isFinishDestroy = false;
    float red = 1;
    float green = 1;
    float blue = 1;
    float alfa = 1;
    bool ismyFadeEnd = false;
    float addTime = 0;
    int timeout = 3;
    bool istimeoutFlg = false;
    Callback onCompleteFadeIn;
    Callback onCompleteFadeOut;
    bool fadechain = false;
    float speed = 0.01f;

private:
    void step();
};
