#pragma once
#include "engine/reflect/class_binder.h"
#include "engine/scene/component.h"

class UpwinController;

// The restaurant door's lock: a tap opens its counters.
class d_entrance_input_box_atari : public engine::Component {
public:
    static void bind(engine::ClassBinder<d_entrance_input_box_atari>& b);

    void start() override;

protected:
    engine::Weak<UpwinController> upwinController;

private:
    void onClick();
};
