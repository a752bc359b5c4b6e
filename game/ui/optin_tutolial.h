#pragma once
#include "engine/reflect/class_binder.h"
#include "engine/scene/component.h"

// The opt-in window of the template "OptinTutorial": a hand that moves up
// in a loop, and a button that marks the window complete.
class OptinTutolial : public engine::Component {
public:
    static void bind(engine::ClassBinder<OptinTutolial>& b);

    void start() override;

    // One cycle of the hand animation; the cycle starts the next one.
    void AnimationStart();

    engine::Weak<engine::Node> OptinWindowObj;
    engine::Weak<engine::Node> TapEventObj;
    bool isTapStart = false;
    bool isOptinTutolialComplete = false;

private:
    engine::Routine HandsAnimation();
};
