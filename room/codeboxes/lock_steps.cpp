/*
 * Helper steps for locks that keep no state themselves: the caller owns the timer and the flags
 * and passes them by reference.
 */
#include "room/codeboxes/lock_steps.h"

#include "engine/core/log.h"
#include "engine/engine.h"
#include "game/data/query_manager.h"

namespace lock_steps {

bool successDue(float& addTime, bool& isadtime) {
    if (!isadtime) return false;
    addTime += static_cast<float>(engine::Engine::current().time().delta_time());
    // At 0.4 seconds a frame the sum runs 0.4, 0.8, 1.2, so the third call returns true. Flag and
    // timer are then reset, so success is reported once for each time the flag is set.
    if (addTime < 1.0f) return false;
    isadtime = false;
    addTime = 0;
    return true;
}

void logValues(const std::vector<int>& values) {
    for (size_t i = 0; i < values.size(); ++i)
        engine::log("input" + std::to_string(i + 1) + " == " + std::to_string(values[i]));
}

// The first mismatch ends the walk with false, and "none" ends it with true whatever follows. An
// empty list, or a null queryManager when a row is needed, leaves the flag unchanged.
void walkConditions(QueryManager* queryManager, const InputBox::Conditions& conditions, bool& isClearconditions) {
    for (const auto& [key, required] : conditions) {
        if (key == "none") {
            isClearconditions = true;
            return;
        }
        if (!queryManager) {
            engine::log_error("walkConditions: （例外）queryManager is not set");
            return;
        }
        const std::string state = queryManager->GetObjectData(key);
        if (state != required) {
            engine::log("クリア条件を満たしていません === " + key + " === " + state);
            isClearconditions = false;
            return;
        }
        isClearconditions = true;
    }
}

void setInteractable(const std::vector<engine::Weak<engine::Node>>& buttons, bool interactable) {
    for (const auto& weak : buttons)
        if (engine::Node* input = weak.get())
            if (auto* button = input->get_component<engine::Button>()) button->set_interactable(interactable);
}

}  // namespace lock_steps
