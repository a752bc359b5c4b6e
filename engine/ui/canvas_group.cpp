/*
 * Folds the settings of the canvas groups around a node into one answer, walking from the node
 * itself up to the root and skipping groups that are inactive or disabled. With no group found,
 * the alpha is 1 and both permissions hold.
 */
#include "engine/ui/canvas_group.h"

namespace engine {

namespace {

template <class Fn>
void for_each_group(const Node& node, Fn fn) {
    for (const Node* n = &node; n; n = n->parent())
        for (CanvasGroup* g : n->get_components<CanvasGroup>())
            if (g->is_active_and_enabled()) fn(*g);
}

}  // namespace

float CanvasGroup::combined_alpha(const Node& node) {
    float a = 1;
    // Nested groups at 0.5 and 0.5 give 0.25.
    for_each_group(node, [&](const CanvasGroup& g) { a *= g.alpha; });
    return a;
}

bool CanvasGroup::allows_interaction(const Node& node) {
    bool ok = true;
    for_each_group(node, [&](const CanvasGroup& g) { ok = ok && g.interactable; });
    return ok;
}

bool CanvasGroup::allows_raycasts(const Node& node) {
    bool ok = true;
    // Each group's own alpha is tested, so one fully transparent ancestor is enough to refuse.
    for_each_group(node, [&](const CanvasGroup& g) { ok = ok && g.blocks_raycasts && g.alpha > 0; });
    return ok;
}

void CanvasGroup::bind(ClassBinder<CanvasGroup>& b) {
    b.field("alpha", &CanvasGroup::alpha)
        .field("interactable", &CanvasGroup::interactable)
        .field("blocksRaycasts", &CanvasGroup::blocks_raycasts);
}

}  // namespace engine
