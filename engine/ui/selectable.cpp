/*
 * Joins a widget's own flag with the canvas groups around it, asked afresh on each call.
 */
#include "engine/ui/selectable.h"

#include "engine/ui/canvas_group.h"

namespace engine {

bool Selectable::is_interactable() const { return interactable && CanvasGroup::allows_interaction(node()); }

void Selectable::bind(ClassBinder<Selectable>& b) { b.field("interactable", &Selectable::interactable); }

}  // namespace engine
