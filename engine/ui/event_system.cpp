/*
 * Decides whether the current scene tree takes pointer input by scanning its event systems.
 */
#include "engine/ui/event_system.h"

#include "engine/engine.h"
#include "engine/scene/scene_tree.h"

namespace engine {

bool EventSystem::pointer_input_enabled() {
    bool any = false;
    for (const Weak<Component>& weak : Engine::current().tree().components_of_type<EventSystem>()) {
        Component* c = weak.get();
        if (!c || c->destroy_pending() || c->node().destroy_pending()) continue;
        if (c->is_active_and_enabled()) return true;
        // Reached only by a live but inactive one; those being destroyed do not block input.
        any = true;
    }
    return !any;
}

}  // namespace engine
