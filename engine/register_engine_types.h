#pragma once

namespace engine {

class Engine;

// Registers every engine component type (widgets, input, cameras, colliders)
// with the TypeRegistry, so scenes can name them. Safe to call more than once.
void register_engine_types();

// Adds the input, tween and timer systems to `engine` (those it lacks). Call
// before the first frame; each also adds itself on first use, but a system
// added while the frame loop runs the systems would disturb that loop.
void add_engine_systems(Engine& engine);

}  // namespace engine
