#pragma once
#include "engine/reflect/class_binder.h"
#include "engine/scene/component.h"

// The opened TV stand, with the same hidden turtle as the locked one.
class w_e_tv_stand_open : public engine::Component {
public:
    static void bind(engine::ClassBinder<w_e_tv_stand_open>&) {}

    void start() override;
};
