#pragma once
#include <memory>
#include <string>

#include "engine/ui/texture.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace engine {

class Engine;
class Renderer;

struct WindowOptions {
    // Portrait; the canvas is letterboxed to 640:1136. The window can be
    // made no smaller than the minimum, below which the room is unreadable.
    static constexpr int minimum_width = 270;
    static constexpr int minimum_height = 480;
    int width = 360;
    int height = 640;
    // Empty: the application's name as the program set it.
    std::string title;
    // Waits between frames to hold 60 frames a second, and the engine's real
    // time follows the system's clock, suspends and stalls included; tests
    // run unpaced, on virtual time.
    bool paced = true;
    // Stops after this many frames (0: until closed or the game quits).
    int max_frames = 0;
    // Draws with the GPU's renderer; by default the window draws in software.
    bool accelerated = false;
};

// The window front-end: an SDL window that steps the engine at 60 Hz, draws
// the frame with the shared renderer, turns the mouse into pointer input and
// typed text into the focused input field, tells the game when it loses or
// regains focus or is minimised, and quits the engine when closed.
class Window {
public:
    // nullptr (and a log line) when no window can be opened.
    static std::unique_ptr<Window> open(Engine& engine, const WindowOptions& options = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // One frame: the queued events, a step of 1/60 s, the drawing. False once
    // the engine has quit.
    bool frame();
    void handle(const SDL_Event& event);

    // What the window shows now, read back from its renderer.
    Texture read_pixels();

    SDL_Window* sdl_window() const { return window_; }

private:
    Window(Engine& engine, SDL_Window* window, SDL_Renderer* renderer);
    void update_screen_size();
    void apply_application_state();
    void update_text_input();

    Engine& engine_;
    SDL_Window* window_;
    SDL_Renderer* sdl_renderer_;
    std::unique_ptr<Renderer> renderer_;
    int pixel_width_ = 0;
    int pixel_height_ = 0;
    float mouse_scale_x_ = 1;
    float mouse_scale_y_ = 1;
    bool pressed_ = false;
    bool minimized_ = false;
    bool has_focus_ = true;
    bool paused_notice_ = false;   // pause(true) sent
    bool focused_notice_ = true;   // the game starts focused
    bool text_input_ = false;
};

// Plays until the window is closed or the game quits; the exit status.
int run_window(Engine& engine, const WindowOptions& options = {});

}  // namespace engine
