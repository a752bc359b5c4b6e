/*
 * Records the application's pause and focus events, logs both flags after each one, and passes a
 * focus change on to PlayGuardKit.
 */
#include "protection/pgk_lifecycle.h"

#include <string>

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/scene/scene_tree.h"
#include "protection/play_guard_kit.h"

namespace com::tavrin::kvguard {

void PGKLifecycle::awake() { engine::Engine::current().tree().keep(&node()); }

void PGKLifecycle::on_application_pause(bool pause) {
    // Just stored here; the next focus event reads it, so a pause event by itself neither stops
    // nor resumes anything.
    isPause = pause;
    log_state();
}

void PGKLifecycle::on_application_focus(bool focus) {
    isFocus = focus;
    log_state();
    if (focus && isPause) PlayGuardKit::onResume();
    else if (!focus && isPause) PlayGuardKit::onPause();
}

void PGKLifecycle::log_state() const {
    engine::log(std::string("[PlayGuardKit]PGKLifecycle isPause:") + (isPause ? "True" : "False") +
                " isFocus:" + (isFocus ? "True" : "False"));
}

}  // namespace com::tavrin::kvguard
