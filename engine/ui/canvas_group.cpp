#include "engine/ui/canvas_group.h"

#include "engine/scene/scene_tree.h"

namespace engine {

namespace {

// Innermost first, each object's groups in their order. The tree's list of
// groups is short: looking an object up in it costs less than a cast of
// every component of every ancestor of every graphic drawn.
template <class Fn>
void for_each_group(const Node& node, Fn fn) {
    const SceneTree::TypedList& groups = node.tree().typed_list<CanvasGroup>();
    if (groups.nodes.empty()) return;
    for (const Node* n = &node; n; n = n->parent())
        for (size_t i = 0; i < groups.nodes.size(); ++i) {
            if (groups.nodes[i] != n) continue;
            Component* c = groups.list[i].get();
            if (c && !c->destroy_pending() && c->is_active_and_enabled()) fn(static_cast<const CanvasGroup&>(*c));
        }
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
