#pragma once
#include "engine/reflect/class_binder.h"
#include "engine/scene/component.h"

namespace com::tavrin::kvguard {

// Pauses the count-down when focus is lost while paused, and resumes it when
// focus comes back while still paused.
class PGKLifecycle : public engine::Component {
public:
    static void bind(engine::ClassBinder<PGKLifecycle>&) {}

    bool isPause = false;
    bool isFocus = false;

    void awake() override;
    void on_application_pause(bool pause) override;
    void on_application_focus(bool focus) override;

private:
    void log_state() const;
};

}  // namespace com::tavrin::kvguard
