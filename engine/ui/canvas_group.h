#pragma once
#include "engine/reflect/type_registry.h"
#include "engine/scene/component.h"

namespace engine {

class Node;

// Settings for a node and everything below it: its alpha multiplies into the
// children when drawn; not interactable switches off the widgets below;
// not blocking raycasts lets the pointer through. A group at alpha 0 blocks
// nothing either: hidden-by-transparency objects are never hit.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocks_raycasts = true;

    void set_alpha(float a) { alpha = a; }

    // Over the active, enabled groups on `node` and its ancestors.
    static float combined_alpha(const Node& node);
    static bool allows_interaction(const Node& node);
    // False when a group above (or on) the node lets raycasts through.
    static bool allows_raycasts(const Node& node);

    // Scene fields: "alpha", "interactable", "blocksRaycasts".
    static void bind(ClassBinder<CanvasGroup>& b);
};

}  // namespace engine
