#pragma once
#include "engine/reflect/class_binder.h"
#include "engine/scene/component.h"

// The lit wall object's spotlight: it fades out and in again, once every
// π seconds of game time.
class w_f_wall_object_spotlight : public engine::Component {
public:
    static void bind(engine::ClassBinder<w_f_wall_object_spotlight>&) {}

    void start() override;
    void update() override;

private:
    engine::Weak<engine::Node> spotlight;
};
