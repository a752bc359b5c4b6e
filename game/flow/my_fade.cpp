/*
 * Moves an image's alpha by a fixed step per frame and calls back when it reaches an end. start
 * copies the image's colour and step then paints from that copy, so a colour set on the image
 * elsewhere is overwritten while a fade is unfinished. CoverAndChain links two runs by letting the
 * dark callback reopen the finished fade, and InitFade returns the alpha and the flags to their
 * idle values.
 */
#include "game/flow/my_fade.h"

#include "engine/tween/tweens.h"

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/graphic.h"

void myFade::bind(engine::ClassBinder<myFade>& b) {
    b.field("isFadeOut", &myFade::isFadeOut)
        .field("isFadeIn", &myFade::isFadeIn)
        .field("isFinishDestroy", &myFade::isFinishDestroy)
        .field("ismyFadeEnd", &myFade::ismyFadeEnd)
        .field("timeout", &myFade::timeout)
        .field("fadechain", &myFade::fadechain)
        .field("speed", &myFade::speed)
        .method("InitFade", &myFade::InitFade);
}

void myFade::start() {
    ismyFadeEnd = false;
    if (auto* image = get_component<engine::Graphic>()) {
        red = image->color.r;
        green = image->color.g;
        blue = image->color.b;
        alfa = image->color.a;
    } else {
        engine::log_error("myFade on \"" + node().name() + "\": no image to fade");
    }
}

void myFade::update() {
    if (!ismyFadeEnd) step();
    addTime += static_cast<float>(engine::Engine::current().time().delta_time());
}

// Without `fadechain` the end value is reset to the opposite end; since
// drawing stops, the image keeps the last alpha it was drawn with.
void myFade::step() {
    // Draws before moving, so the end value is not drawn in the frame that reaches it: from 0 at
    // speed 0.25, a fade-in ends having drawn 0.75. In a chain the next step draws the 1.
    if (auto* image = get_component<engine::Graphic>()) image->color = {red, green, blue, alfa};
    if (isFadeOut) {
        alfa -= speed;
        if (alfa <= 0) {
            if (!fadechain) alfa = 1;
            ismyFadeEnd = true;
            if (onCompleteFadeOut) onCompleteFadeOut();
            if (isFinishDestroy) node().tree().destroy(&node());
        }
    } else if (isFadeIn) {
        alfa += speed;
        if (alfa >= 1) {
            if (!fadechain) alfa = 0;
            // Raised before the callback, so that the callback can lower it again and keep the
            // fader running, as CoverAndChain does.
            ismyFadeEnd = true;
            if (onCompleteFadeIn) onCompleteFadeIn();
        }
    }
    // Passing the timeout is logged once; the fade itself goes on.
    if (addTime >= static_cast<float>(timeout) && !istimeoutFlg) {
        istimeoutFlg = true;
        addTime = 0;
        engine::log("タイムアウト");
    }
}

void myFade::CoverAndChain(double delay, float fadeSpeed, Callback onDark, Callback onLight) {
    node().set_active(true);
    engine::Weak<myFade> self(this);
    engine::tween::delayed_call(
        delay,
        [self, fadeSpeed, onDark = std::move(onDark), onLight = std::move(onLight)] {
            // If the fader is gone when the delay ends, neither callback runs.
            if (!self) return;
            self->speed = fadeSpeed;
            self->fadechain = true;
            self->isFadeIn = true;
            self->onCompleteFadeIn = [self, onDark] {
                if (self) {
                    self->ismyFadeEnd = false;
                    // isFadeIn stays true; step tests isFadeOut first, so setting it is enough to
                    // turn the fade round.
                    self->isFadeOut = true;
                }
                if (onDark) onDark();
            };
            self->onCompleteFadeOut = [self, onLight] {
                if (self) {
                    self->InitFade();
                    self->node().set_active(false);
                }
                if (onLight) onLight();
            };
        },
        true);
}

void myFade::InitFade() {
    if (auto* image = get_component<engine::Graphic>()) image->set_alpha(0);
    // Needed as well as the image's own alpha, since step paints from this value.
    alfa = 0;
    isFadeOut = false;
    isFadeIn = false;
    ismyFadeEnd = false;
    fadechain = false;
}
