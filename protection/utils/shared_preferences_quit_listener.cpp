/*
 * Registers the first listener to wake as the one instance, keeps its node, and saves the store on
 * focus changes.
 */
#include "protection/utils/shared_preferences_quit_listener.h"

#include "engine/engine.h"
#include "engine/scene/scene_tree.h"
#include "protection/utils/shared_preferences.h"

namespace com::tavrin::kvguard::utils {

void SharedPreferencesQuitListener::awake() {
    if (instance_ && instance_.get() != this) {
        node().destroy();
        return;
    }
    instance_ = this;
    engine::Engine::current().tree().keep(&node());
}

void SharedPreferencesQuitListener::on_application_focus(bool) {
    // Saves on gaining and on losing focus alike; an unregistered copy does nothing.
    if (instance_.get() == this) SharedPreferences::Save();
}

}  // namespace com::tavrin::kvguard::utils
