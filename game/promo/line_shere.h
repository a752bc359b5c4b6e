#pragma once
#include "engine/reflect/class_binder.h"
#include "engine/scene/component.h"

namespace engine {
class Button;
}

// The LINE window: its own button opens the LINE page, its "Close" button
// hides it (and brings the rectangle banner back in the play scene).
class LineShere : public engine::Component {
public:
    static void bind(engine::ClassBinder<LineShere>& b);

    void start() override;

    engine::Weak<engine::Node> LineWindow;
    engine::Weak<engine::Button> LinePush;
    engine::Weak<engine::Button> CloseBtn;
};
