#pragma once
#include <functional>
#include <vector>

#include "engine/input/pointer_event.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/component.h"

namespace engine {

enum class EventTriggerType { PointerDown, PointerUp, PointerClick };

// Listeners for pointer events on its object. It takes the down, up and
// click events that reach it whether or not it has entries for them.
class EventTrigger : public Component, public PointerDownHandler, public PointerUpHandler, public PointerClickHandler {
public:
    using Callback = std::function<void(const PointerEvent&)>;
    struct Entry {
        EventTriggerType type;
        Callback callback;
    };

    void add(EventTriggerType type, Callback callback);
    const std::vector<Entry>& entries() const { return entries_; }
    void clear() { entries_.clear(); }

    void on_pointer_down(const PointerEvent& e) override { fire(EventTriggerType::PointerDown, e); }
    void on_pointer_up(const PointerEvent& e) override { fire(EventTriggerType::PointerUp, e); }
    void on_pointer_click(const PointerEvent& e) override { fire(EventTriggerType::PointerClick, e); }

    static void bind(ClassBinder<EventTrigger>&) {}

private:
    void fire(EventTriggerType type, const PointerEvent& e);
    std::vector<Entry> entries_;
};

}  // namespace engine
