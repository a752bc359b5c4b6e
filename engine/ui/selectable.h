#pragma once
#include "engine/reflect/type_registry.h"
#include "engine/scene/component.h"

namespace engine {

// The base of interactive widgets (Button, InputField). Interactable when
// its own flag is set and no canvas group above it is switched off.
class Selectable : public Component {
public:
    bool interactable = true;

    bool is_interactable() const;
    void set_interactable(bool value) { interactable = value; }

    // Scene field: "interactable".
    static void bind(ClassBinder<Selectable>& b);
};

}  // namespace engine
