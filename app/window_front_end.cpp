/*
 * Runs the engine for a fixed 600 frames after a notice on stderr, then quits it and returns 0.
 */
#include "app/window_front_end.h"

#include <cstdio>

#include "engine/engine.h"

namespace app {

int run_window(engine::Engine& engine) {
    std::fprintf(stderr, "escape-room: the window front-end is not in this build; running headless\n");
    engine.step_frames(600);
    engine.quit();
    return 0;
}

}  // namespace app
