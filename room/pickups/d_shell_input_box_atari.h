#pragma once
#include "engine/reflect/class_binder.h"
#include "engine/scene/component.h"

class UpwinController;

// The shell box: a tap opens its switches.
class d_shell_input_box_atari : public engine::Component {
public:
    static void bind(engine::ClassBinder<d_shell_input_box_atari>& b);

    void start() override;

protected:
    engine::Weak<UpwinController> upwinController;

private:
    void onClick();
};
