#pragma once
#include "engine/reflect/class_binder.h"
#include "engine/scene/component.h"

// A behaviour that does nothing; scenes carry it as a placeholder.
class script : public engine::Component {
public:
    static void bind(engine::ClassBinder<script>&) {}

    void start() override {}
    void update() override {}
};
