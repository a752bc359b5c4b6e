#pragma once
#include "engine/reflect/class_binder.h"
#include "framework/singleton/singleton_mono.h"

namespace com::tavrin::kelvos {

// Saves the framework's preferences when the application quits and when it
// loses focus while paused.
class XPlayerPrefsAppListener : public SingletonMono<XPlayerPrefsAppListener> {
public:
    static void bind(engine::ClassBinder<XPlayerPrefsAppListener>& b);

    void Init();
    void NormalSave();
    void HookListener() {}

    void start() override;
    void on_application_quit() override;
    void on_application_pause(bool state) override;
    void on_application_focus(bool state) override;

    bool isPause = false;
    bool isFocus = false;

private:
    void log_state(const char* what) const;
};

}  // namespace com::tavrin::kelvos
