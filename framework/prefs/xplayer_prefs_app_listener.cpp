/*
 * Ties the preference store to the engine's lifecycle callbacks. Starting loads the store,
 * quitting saves it, and pause and focus changes are recorded in two flags that decide whether a
 * loss of focus also saves.
 */
#include "framework/prefs/xplayer_prefs_app_listener.h"

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/scene/scene_tree.h"
#include "framework/prefs/xplayer_prefs.h"

namespace com::tavrin::kelvos {

void XPlayerPrefsAppListener::bind(engine::ClassBinder<XPlayerPrefsAppListener>& b) {
    b.method("Init", &XPlayerPrefsAppListener::Init)
        .method("NormalSave", &XPlayerPrefsAppListener::NormalSave)
        .method("HookListener", &XPlayerPrefsAppListener::HookListener);
}

void XPlayerPrefsAppListener::Init() { XPlayerPrefs::Init(); }

void XPlayerPrefsAppListener::NormalSave() { XPlayerPrefs::Save(); }

void XPlayerPrefsAppListener::start() {
    engine::Engine::current().tree().keep(&node());
    XPlayerPrefs::Init();
}

void XPlayerPrefsAppListener::on_application_quit() { XPlayerPrefs::Save(); }

void XPlayerPrefsAppListener::on_application_pause(bool state) {
    isPause = state;
    log_state("OnApplicationPause");
}

void XPlayerPrefsAppListener::on_application_focus(bool state) {
    isFocus = state;
    log_state("OnApplicationFocus");
    // Relies on the pause callback having come first, because on_application_pause only records
    // its flag and does not save. Repeated calls are cheap: the model skips the write when nothing
    // changed.
    if (!isFocus && isPause) NormalSave();
}

void XPlayerPrefsAppListener::log_state(const char* what) const {
    engine::log(std::string("[XPlayerPrefsAppListener]") + what + " isPause:" + (isPause ? "True" : "False") +
                " isFocus:" + (isFocus ? "True" : "False"));
}

}  // namespace com::tavrin::kelvos
