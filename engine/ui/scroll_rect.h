#pragma once
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/input/pointer_event.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/component.h"

namespace engine {

class Node;

// A scroll view: dragging moves its content along the enabled axes. No
// inertia: the content stays where the drag leaves it.
class ScrollRect : public Component, public DragHandler {
public:
    Weak<Node> content;  // scene field "content"
    bool horizontal = true;
    bool vertical = true;
    // Switched off, a drag on the view does nothing.
    bool dragging_enabled = true;

    // Ends a drag in progress; the content stays where it is.
    void stop_movement();
    bool dragging() const { return dragging_; }

    void on_begin_drag(const PointerEvent&) override;
    void on_drag(const PointerEvent& event) override;
    void on_end_drag(const PointerEvent&) override;

    // Scene fields: "content", "horizontal", "vertical", "draggable".
    static void bind(ClassBinder<ScrollRect>& b);

private:
    bool dragging_ = false;
};

}  // namespace engine
