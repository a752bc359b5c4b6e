#include "engine/platform/window.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/platform/lazy_library.h"
#include "engine/platform/platform_identity.h"
#include "engine/render/renderer.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"

namespace engine {

namespace {

// The game advances by this amount per frame whatever the real time, so 120 frames are two game
// seconds even when unpaced.
constexpr double frame_seconds = 1.0 / 60;

// A still 2D room is drawn in software by default: where the only GL is a
// software one, it costs a thread pool and tens of megabytes for nothing,
// and the renderer draws only the frames that change. The window's surface
// is then SDL's plain one, not a GL texture (the environment can still ask
// otherwise).
SDL_Renderer* make_renderer(SDL_Window* window, bool accelerated) {
    if (accelerated) {
        if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED)) return r;
        log_warning(std::string("no accelerated renderer, drawing in software: ") + SDL_GetError());
    }
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

}  // namespace

std::unique_ptr<Window> Window::open(Engine& engine, const WindowOptions& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log_error(std::string("cannot open a window: ") + SDL_GetError());
        return nullptr;
    }
    // The first frame draws text and pictures: their libraries are opened
    // before the window shows, not in the middle of that frame.
    sdl_ttf_library.open();
    sdl_image_library.open();
    const std::string& title = options.title.empty() ? platform::app_identity().name : options.title;
    int width = std::max(options.width, WindowOptions::minimum_width);
    int height = std::max(options.height, WindowOptions::minimum_height);
    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_RESIZABLE);
    if (window) SDL_SetWindowMinimumSize(window, WindowOptions::minimum_width, WindowOptions::minimum_height);
    SDL_Renderer* renderer = window ? make_renderer(window, options.accelerated) : nullptr;
    if (!renderer) {
        log_error(std::string("cannot open a window: ") + SDL_GetError());
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    return std::unique_ptr<Window>(new Window(engine, window, renderer));
}

Window::Window(Engine& engine, SDL_Window* window, SDL_Renderer* renderer)
    : engine_(engine), window_(window), sdl_renderer_(renderer), renderer_(std::make_unique<Renderer>(renderer)) {
    // On desktops SDL switches text input on with the video subsystem. Stopping it here makes it
    // agree with text_input_ starting false; otherwise update_text_input() would see no change and
    // leave it on.
    SDL_StopTextInput();
    update_screen_size();
}

Window::~Window() {
    // Built on sdl_renderer_, so it has to go before that handle does; the SDL renderer in turn
    // goes before its window.
    renderer_.reset();
    if (text_input_) SDL_StopTextInput();
    SDL_DestroyRenderer(sdl_renderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The screen is the renderer's output in pixels; mouse positions come in
// window units, which differ on a high-density display.
void Window::update_screen_size() {
    int w = 0, h = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(sdl_renderer_, &w, &h);
    SDL_GetWindowSize(window_, &ww, &wh);
    // Without a usable output size the last good size and scale stay in force.
    if (w <= 0 || h <= 0) return;
    pixel_width_ = w;
    pixel_height_ = h;
    // A window 360 units wide with 720 pixels of output gives a scale of 2, so a click at x = 100
    // is pixel 200 before it is mapped to the canvas.
    mouse_scale_x_ = ww > 0 ? float(w) / float(ww) : 1;
    mouse_scale_y_ = wh > 0 ? float(h) / float(wh) : 1;
    Screen::set_size(w, h);
}

void Window::handle(const SDL_Event& event) {
    auto canvas_point = [&](int x, int y) {
        return Input::screen_to_canvas({x * mouse_scale_x_, y * mouse_scale_y_});
    };
    switch (event.type) {
        case SDL_QUIT:
            engine_.quit();
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED: has_focus_ = true; break;
                case SDL_WINDOWEVENT_FOCUS_LOST: has_focus_ = false; break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN: minimized_ = true; break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_MAXIMIZED: minimized_ = false; break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    update_screen_size();
                    renderer_->invalidate();
                    break;
                case SDL_WINDOWEVENT_EXPOSED: renderer_->invalidate(); break;
                default: break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN: {
            if (event.button.button != SDL_BUTTON_LEFT) break;
            // A press on the bars beside the canvas reaches nothing.
            Vec2 point = canvas_point(event.button.x, event.button.y);
            if (!Canvas::reference_rect().contains(point)) break;
            pressed_ = true;
            Input::instance().pointer_down(point);
            break;
        }
        case SDL_MOUSEMOTION:
            if (pressed_) Input::instance().pointer_move(canvas_point(event.motion.x, event.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button != SDL_BUTTON_LEFT || !pressed_) break;
            pressed_ = false;
            Input::instance().pointer_up(canvas_point(event.button.x, event.button.y));
            break;
        case SDL_TEXTINPUT:
            Input::instance().type_text(event.text.text);
            break;
        case SDL_KEYDOWN: {
            SDL_Keycode key = event.key.keysym.sym;
            if (key == SDLK_BACKSPACE) {
                Input::instance().backspace();
            } else if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
                Input::instance().submit();
            } else if (key == SDLK_v && (event.key.keysym.mod & KMOD_CTRL) && SDL_HasClipboardText()) {
                char* text = SDL_GetClipboardText();
                if (text) Input::instance().type_text(text);
                SDL_free(text);
            }
            break;
        }
        default:
            break;
    }
}

// The game hears the notices in the engine's order: going away is pause then
// focus lost, coming back is focus then pause ended. A window that only
// loses focus (another window in front) is not paused.
void Window::apply_application_state() {
    // Minimising a focused window makes want_paused true and want_focused false, so the first two
    // tests below fire; restoring it with focus fires the last two. Restored without focus, only
    // the pause ends. The notice flags hold what was last sent, so an unchanged state sends
    // nothing.
    bool want_paused = minimized_;
    bool want_focused = has_focus_ && !minimized_;
    if (want_paused && !paused_notice_) {
        paused_notice_ = true;
        engine_.application_pause(true);
    }
    if (!want_focused && focused_notice_) {
        focused_notice_ = false;
        engine_.application_focus(false);
    }
    if (want_focused && !focused_notice_) {
        focused_notice_ = true;
        engine_.application_focus(true);
    }
    if (!want_paused && paused_notice_) {
        paused_notice_ = false;
        engine_.application_pause(false);
    }
}

// The on-screen keyboard's desktop equivalent: text input is on while an
// input field has the focus.
void Window::update_text_input() {
    bool want = Input::instance().focused_field() != nullptr;
    if (want == text_input_) return;
    text_input_ = want;
    if (want)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

bool Window::frame() {
    if (engine_.quit_requested()) return false;
    for (SDL_Event event; SDL_PollEvent(&event);) handle(event);
    apply_application_state();
    if (engine_.quit_requested()) return false;
    engine_.step(frame_seconds);
    update_text_input();
    // A frame like the one on screen is neither drawn nor presented.
    if (renderer_->draw_frame(engine_, pixel_width_, pixel_height_)) SDL_RenderPresent(sdl_renderer_);
    return !engine_.quit_requested();
}

Texture Window::read_pixels() {
    Texture frame;
    renderer_->draw_frame(engine_, pixel_width_, pixel_height_, true);
    frame.width = pixel_width_;
    frame.height = pixel_height_;
    frame.rgba.resize(static_cast<size_t>(pixel_width_) * pixel_height_ * 4);
    if (SDL_RenderReadPixels(sdl_renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, frame.rgba.data(), pixel_width_ * 4) != 0) {
        log_error(std::string("cannot read the window's pixels: ") + SDL_GetError());
        return {};
    }
    for (size_t i = 3; i < frame.rgba.size(); i += 4) frame.rgba[i] = 255;
    return frame;
}

int run_window(Engine& engine, const WindowOptions& options) {
    auto window = Window::open(engine, options);
    if (!window) return 1;
    if (options.paced) engine.time().follow_clock(&Time::boot_clock_seconds);
    const Uint64 ticks_per_frame = SDL_GetPerformanceFrequency() / 60;
    Uint64 next = SDL_GetPerformanceCounter();
    for (int frames = 0; options.max_frames == 0 || frames < options.max_frames; ++frames) {
        if (!window->frame()) break;
        if (!options.paced) continue;
        next += ticks_per_frame;
        Uint64 now = SDL_GetPerformanceCounter();
        if (now < next) {
            SDL_Delay(static_cast<Uint32>((next - now) * 1000 / SDL_GetPerformanceFrequency()));
        } else if (now - next > ticks_per_frame * 10) {
            next = now;  // far behind (a stall): do not race to catch up
        }
    }
    if (!engine.quit_requested()) engine.quit();
    return 0;
}

}  // namespace engine
