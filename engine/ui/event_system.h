#pragma once
#include "engine/reflect/type_registry.h"
#include "engine/scene/component.h"

namespace engine {

// Marks the object that stands for pointer input. Deactivating its object
// (or disabling it) switches all pointer input off; a scene without one
// still takes input.
class EventSystem : public Component {
public:
    // False when event systems exist and none is active and enabled.
    static bool pointer_input_enabled();

    static void bind(ClassBinder<EventSystem>&) {}
};

}  // namespace engine
