#pragma once
#include "engine/core/object.h"
#include "engine/reflect/class_binder.h"
#include "engine/scene/component.h"

// Every frame, the 2D collider under the pointer (or none).
class MyRaycast2D : public engine::Component {
public:
    static void bind(engine::ClassBinder<MyRaycast2D>& b);

    void update() override;

    static inline engine::Weak<engine::Node> HitObject;
};
