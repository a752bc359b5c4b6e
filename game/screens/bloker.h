#pragma once
#include "engine/reflect/class_binder.h"
#include "engine/scene/component.h"

// The short full-screen input blocker shown at every page change, window
// push or pop and item close-up opening. It hides itself after
// `Limitsecound` seconds of scaled time; showing it again while it is up
// does not restart the count.
class Bloker : public engine::Component {
public:
    static void bind(engine::ClassBinder<Bloker>& b);

    void BlokerShow();

    void update() override;

    float Limitsecound = 0.5f;

private:
    float addTime = 0;
};
