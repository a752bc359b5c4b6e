#pragma once
#include <functional>

#include "engine/input/pointer_event.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

// A clickable widget. It takes every pointer event that reaches it, so a
// button that is not interactable swallows the tap and does nothing.
class Button : public Selectable, public PointerDownHandler, public PointerUpHandler, public PointerClickHandler {
public:
    UiEvent on_click;  // scene field "onClick": the persistent listeners

    int add_listener(std::function<void()> listener) { return on_click.add_listener(std::move(listener)); }
    // Removes the run-time listeners; those bound in the scene stay.
    void remove_all_listeners() { on_click.remove_all_listeners(); }

    // What a click does: the listeners run when the button is interactable
    // and active.
    void click();

    // Held from the press to the release, when it can be used.
    void on_pointer_down(const PointerEvent&) override { set_pressed(is_active_and_enabled() && is_interactable()); }
    void on_pointer_up(const PointerEvent&) override { set_pressed(false); }
    void on_pointer_click(const PointerEvent&) override { click(); }

    // Scene fields: "interactable", "onClick".
    static void bind(ClassBinder<Button>& b);
};

}  // namespace engine
