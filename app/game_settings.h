#pragma once

namespace app {

// Gives the engine what it must know of this program: it runs as the
// Android player (against the desktop stand-ins), the application's
// identifier, name and version, and the names of its files. Called once at
// start-up, before the engine is made.
void apply_game_settings();

}  // namespace app
