/*
 * Invokes the click listeners only when the active, enabled and interactable tests all pass.
 */
#include "engine/ui/button.h"

namespace engine {

void Button::click() {
    if (!is_active_and_enabled() || !is_interactable()) return;
    on_click.invoke();
}

void Button::bind(ClassBinder<Button>& b) {
    b.inherit<Selectable>().field("onClick", &Button::on_click);
}

}  // namespace engine
