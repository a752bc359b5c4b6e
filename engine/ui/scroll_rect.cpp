/*
 * Moves the content by each drag event's delta, between a begin and an end that set and clear one
 * flag.
 */
#include "engine/ui/scroll_rect.h"

#include "engine/scene/component.h"

namespace engine {

// Later drag events are ignored until a new drag begins.
void ScrollRect::stop_movement() { dragging_ = false; }

void ScrollRect::on_begin_drag(const PointerEvent&) {
    dragging_ = dragging_enabled && is_active_and_enabled();
}

void ScrollRect::on_drag(const PointerEvent& event) {
    // Checked again here because dragging can be switched off in the middle of a drag.
    if (!dragging_ || !dragging_enabled) return;
    // Looked up on each event, since the weak reference may have become empty.
    Node* c = content.get();
    if (!c) return;
    Vec2& pos = c->rect().anchored_position;
    if (horizontal) pos.x += event.delta.x;
    if (vertical) pos.y += event.delta.y;
}

void ScrollRect::on_end_drag(const PointerEvent&) { dragging_ = false; }

void ScrollRect::bind(ClassBinder<ScrollRect>& b) {
    b.field("content", &ScrollRect::content)
        .field("horizontal", &ScrollRect::horizontal)
        .field("vertical", &ScrollRect::vertical)
        .field("draggable", &ScrollRect::dragging_enabled);
}

}  // namespace engine
