#pragma once

// Registers every component type of the game (once a process).
void register_game_types();
