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
    // Also shades the widget's picture: darker while it cannot be used.
    void set_interactable(bool value);

    // Held down by the pointer: the picture is shaded while it is.
    bool pressed() const { return pressed_; }
    void set_pressed(bool value);

    void awake() override { refresh_shade(); }
    void on_disable() override { set_pressed(false); }

    // Scene field: "interactable".
    static void bind(ClassBinder<Selectable>& b);

private:
    void refresh_shade();
    bool pressed_ = false;
};

}  // namespace engine
