/*
 * Keeps callbacks by event type and runs the matching ones in the order they were added.
 */
#include "engine/ui/event_trigger.h"

#include "engine/core/guard.h"

namespace engine {

void EventTrigger::add(EventTriggerType type, Callback callback) { entries_.push_back({type, std::move(callback)}); }

void EventTrigger::fire(EventTriggerType type, const PointerEvent& e) {
    // Iterating a copy lets a callback add or clear entries without invalidating the loop.
    auto snapshot = entries_;
    for (const Entry& entry : snapshot)
        if (entry.type == type && entry.callback) guarded("EventTrigger", [&] { entry.callback(e); });
}

}  // namespace engine
