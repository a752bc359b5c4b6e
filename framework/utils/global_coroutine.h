#pragma once
#include "engine/reflect/class_binder.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"

namespace com::tavrin::kelvos {

// Runs a routine for code that is not a scene component: each routine gets
// its own object "GlobalCoroutine" in the active scene, which goes when the
// routine ends. The object is not kept: loading another scene ends the
// routine where it waits.
class GlobalCoroutine : public engine::Component {
public:
    static void Go(engine::Routine routine);

    static void bind(engine::ClassBinder<GlobalCoroutine>&) {}

private:
    engine::Routine Run(engine::Routine routine);
};

}  // namespace com::tavrin::kelvos
