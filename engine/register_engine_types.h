#pragma once

namespace engine {

// Registers every engine component type (widgets, input, cameras, colliders)
// with the TypeRegistry, so scenes can name them. Safe to call more than once.
void register_engine_types();

}  // namespace engine
