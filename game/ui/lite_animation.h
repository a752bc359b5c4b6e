#pragma once
#include "engine/reflect/class_binder.h"
#include "engine/scene/component.h"

// Two lights ("lite1", "lite2") that sweep to and fro for ever.
class LiteAnimation : public engine::Component {
public:
    static void bind(engine::ClassBinder<LiteAnimation>& b);

    void start() override;
};
