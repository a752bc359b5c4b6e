#include "framework/utils/global_coroutine.h"

#include "engine/engine.h"
#include "engine/scene/scene_tree.h"

namespace com::tavrin::kelvos {

void GlobalCoroutine::Go(engine::Routine routine) {
    auto& tree = engine::Engine::current().tree();
    engine::Node* node = tree.create_node("GlobalCoroutine");
    auto* runner = node->add_component<GlobalCoroutine>();
    if (!runner) return;
    runner->start_routine(runner->Run(std::move(routine)));
}

engine::Routine GlobalCoroutine::Run(engine::Routine routine) {
    // The routine runs as this component's own, so every wait it asks for is
    // honoured as the scheduler honours it anywhere; its first step runs now.
    co_await std::move(routine);
    engine::Engine::current().tree().destroy(&node());
}

}  // namespace com::tavrin::kelvos
