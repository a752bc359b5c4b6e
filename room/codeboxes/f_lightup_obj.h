#pragma once
#include "engine/reflect/class_binder.h"
#include "engine/scene/component.h"

class QueryManager;

// The light on wall F: hidden until the switch panel is open, then blinking
// (opacity cos 2t of game time, so it shows for half of every pi seconds).
class f_lightup_obj : public engine::Component {
public:
    static void bind(engine::ClassBinder<f_lightup_obj>& b);

    void start() override;
    void update() override;

    // Re-reads the switch panel's state; the light is shown until the next
    // frame decides.
    void checkState();

    bool lit() const { return isLightup; }

private:
    engine::Weak<QueryManager> queryManager;
    bool isLightup = false;
};
