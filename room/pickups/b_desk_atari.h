#pragma once
#include "engine/reflect/class_binder.h"
#include "engine/scene/component.h"

class UpwinController;

// The desk drawer's lock: a tap opens its code box.
class b_desk_atari : public engine::Component {
public:
    static void bind(engine::ClassBinder<b_desk_atari>& b);

    void start() override;

protected:
    engine::Weak<UpwinController> upwinController;

private:
    void onClick();
};
