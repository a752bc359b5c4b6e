#pragma once
#include "engine/reflect/class_binder.h"
#include "engine/scene/component.h"

// Lays its own object over the target's rectangle at start: the same world
// position and size.
class HintBtnFit : public engine::Component {
public:
    static void bind(engine::ClassBinder<HintBtnFit>& b);

    void start() override;

    engine::Weak<engine::Node> target;
};
