#pragma once

namespace engine {
class Engine;
}

namespace app {

// Plays in a window until it is closed; the exit status of the program.
int run_window(engine::Engine& engine);

}  // namespace app
