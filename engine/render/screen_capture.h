#pragma once
#include <filesystem>

#include "engine/ui/texture.h"

namespace engine {

class Engine;

// The engine's current frame drawn off-screen on SDL's software renderer
// (no display needed), with the same drawing code as the window.
Texture render_frame(Engine& engine, int width, int height);
// At the screen's size (Screen::width × Screen::height).
Texture capture_screen(Engine& engine);

// The current frame as a PNG file; false (and a log line) on failure.
bool save_screenshot(Engine& engine, const std::filesystem::path& png);

}  // namespace engine
