/*
 * Adds up frame time and switches its own node off once the limit is reached.
 */
#include "game/screens/bloker.h"

#include "engine/engine.h"

void Bloker::bind(engine::ClassBinder<Bloker>& b) {
    b.field("Limitsecound", &Bloker::Limitsecound).method("BlokerShow", &Bloker::BlokerShow);
}

void Bloker::BlokerShow() { node().set_active(true); }

void Bloker::update() {
    addTime += static_cast<float>(engine::Engine::current().time().delta_time());
    // With frames of 0.2 s and the default limit of 0.5, the third frame hides it at 0.6.
    if (addTime >= Limitsecound) {
        node().set_active(false);
        addTime = 0;
    }
}
