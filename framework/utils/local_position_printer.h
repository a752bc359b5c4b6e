#pragma once
#include "engine/reflect/class_binder.h"
#include "engine/scene/component.h"

namespace com::tavrin::kelvos {

// Carried by some scene objects; it does nothing.
class LocalPositionPrinter : public engine::Component {
public:
    static void bind(engine::ClassBinder<LocalPositionPrinter>&) {}
};

}  // namespace com::tavrin::kelvos
