#pragma once
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class Node;

// What a pointer handler receives. Positions are in canvas units.
struct PointerEvent {
    Vec2 position;
    Vec2 press_position;
    Vec2 delta;              // movement since the last drag event
    Weak<Node> raw_hit;      // the object the hit test found (may be a child of the handler's object)
    Weak<Node> press_raw_hit;  // the raw hit of the press that began this gesture
    Weak<Node> handler;      // the object whose components received the event
    bool dragging = false;
};

// Handler interfaces. A component implements the ones it wants; the event
// goes to the nearest object, the hit object itself or an ancestor, that has
// an active, enabled component implementing it. Every component of that
// object that implements it receives the event.
class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void on_pointer_down(const PointerEvent& event) = 0;
};

class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void on_pointer_up(const PointerEvent& event) = 0;
};

// A click is a release over the object that took the press.
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void on_pointer_click(const PointerEvent& event) = 0;
};

// A drag starts once the pointer moved more than Input::drag_threshold from
// the press; begin and end go to the object that took the drag start.
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void on_begin_drag(const PointerEvent&) {}
    virtual void on_drag(const PointerEvent& event) = 0;
    virtual void on_end_drag(const PointerEvent&) {}
};

}  // namespace engine
