/*
 * Keeps the shade of a widget's graphics in step with its interactable and pressed flags, through
 * set_interactable, set_pressed and awake.
 */
#include "engine/ui/selectable.h"

#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"

namespace engine {

bool Selectable::is_interactable() const { return interactable && CanvasGroup::allows_interaction(node()); }

void Selectable::set_interactable(bool value) {
    interactable = value;
    refresh_shade();
}

void Selectable::set_pressed(bool value) {
    pressed_ = value;
    refresh_shade();
}

// As UI toolkits tint a button: darker while held, darker still while off.
void Selectable::refresh_shade() {
    constexpr Color normal{1, 1, 1, 1}, held{0.72f, 0.72f, 0.72f, 1}, off{0.6f, 0.6f, 0.6f, 1};
    // Off wins over held. Only the widget's own flag counts here, so a switched-off canvas group
    // blocks use without changing the shade.
    Color shade = !interactable ? off : pressed_ ? held : normal;
    for (Graphic* g : node().get_components<Graphic>()) g->shade = shade;
}

void Selectable::bind(ClassBinder<Selectable>& b) { b.field("interactable", &Selectable::interactable); }

}  // namespace engine
