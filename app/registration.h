#pragma once

namespace engine {
class Engine;
}

namespace app {

// Registers every component type of the engine and the game (once a process).
void register_all_types();
// Adds the frame-loop systems the game needs (input, tweens, audio, sprites).
void install_systems(engine::Engine& engine);

}  // namespace app
