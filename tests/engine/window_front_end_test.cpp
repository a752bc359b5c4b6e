#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/input/input.h"
#include "engine/io/file_system.h"
#include "engine/platform/window.h"
#include "engine/render/image_codec.h"
#include "engine/render/sprite_store.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/button.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "tests/support/test_engine.h"

namespace fs = std::filesystem;

namespace {

// Set in the run inside the virtual display: where to write the window's
// picture.
constexpr const char* shot_variable = "ER_WINDOW_TEST_SHOT";

// Shared by the recorder and the test body. It is cleared just before the minimise step, so
// notices sent while the window opens do not count.
std::vector<std::string> notices;

// Puts pause and focus notices into one list, so that their order relative to each other can be
// compared and not just their number.
struct NoticeRecorder : engine::Component {
    void on_application_pause(bool paused) override { notices.push_back(paused ? "pause" : "resume"); }
    void on_application_focus(bool focused) override { notices.push_back(focused ? "focus" : "blur"); }
};

// Splits PATH at the colons and asks for execute permission on the program in each directory until
// one has it. Empty entries are skipped, and an unset PATH counts as not found.
bool on_path(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::stringstream dirs(path);
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && ::access((fs::path(dir) / program).c_str(), X_OK) == 0) return true;
    return false;
}

// Pixels lie row by row, four bytes each, so (180, 320) in a picture 360 wide starts at (320 * 360
// + 180) * 4 = 461520. The alpha byte is left out. The caller must keep x and y inside the
// picture.
std::array<int, 3> rgb_at(const engine::Texture& t, int x, int y) {
    const uint8_t* p = &t.rgba[(static_cast<size_t>(y) * t.width + x) * 4];
    return {p[0], p[1], p[2]};
}

// A left-button event at a window position. The state follows the type: pressed for a button-down,
// released for anything else.
SDL_Event mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event window_event(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = id;
    return e;
}

// Inside the virtual display: a red screen with a green button in the middle
// and an input field, driven through the window's own event handling.
void run_inside_display(const fs::path& shot) {
    testing_support::TestEngine eng{"window"};
    engine::install_sprites(*eng);
    auto* canvas = eng->tree().create_node("Canvas");
    canvas->add_component<engine::Canvas>();
    canvas->rect().stretch_to_parent();
    canvas->add_component<NoticeRecorder>();
    auto* back = eng->tree().create_node("Back", canvas);
    back->rect().stretch_to_parent();
    back->add_component<engine::Image>()->color = {1, 0, 0, 1};
    auto* button_node = eng->tree().create_node("Button", canvas);
    button_node->rect().size_delta = {200, 200};
    button_node->add_component<engine::Image>()->color = {0, 1, 0, 1};
    int clicks = 0;
    button_node->add_component<engine::Button>()->add_listener([&] { ++clicks; });
    auto* field_node = eng->tree().create_node("Field", canvas);
    field_node->rect().anchored_position = {0, 300};
    field_node->rect().size_delta = {400, 80};
    field_node->add_component<engine::Image>()->color = {1, 1, 1, 1};
    auto* field = field_node->add_component<engine::InputField>();

    engine::WindowOptions options;
    options.paced = false;
    auto window = engine::Window::open(*eng, options);
    ASSERT_NE(window, nullptr);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(window->frame());
    EXPECT_EQ(engine::Screen::width(), 360);
    EXPECT_EQ(engine::Screen::height(), 640);

    // A click in the middle of the window lands on the button.
    window->handle(mouse(SDL_MOUSEBUTTONDOWN, 180, 320));
    window->handle(mouse(SDL_MOUSEBUTTONUP, 180, 320));
    ASSERT_TRUE(window->frame());
    EXPECT_EQ(clicks, 1);

    // Typed text goes to the focused field.
    field->focus();
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "ab");
    window->handle(text);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_BACKSPACE;
    window->handle(key);
    ASSERT_TRUE(window->frame());
    EXPECT_EQ(field->text(), "a");

    // Minimised and restored: the notices in the engine's order.
    notices.clear();
    window->handle(window_event(SDL_WINDOWEVENT_FOCUS_LOST));
    window->handle(window_event(SDL_WINDOWEVENT_MINIMIZED));
    ASSERT_TRUE(window->frame());
    window->handle(window_event(SDL_WINDOWEVENT_RESTORED));
    window->handle(window_event(SDL_WINDOWEVENT_FOCUS_GAINED));
    ASSERT_TRUE(window->frame());
    EXPECT_EQ(notices, (std::vector<std::string>{"pause", "blur", "focus", "resume"}));

    engine::Texture pixels = window->read_pixels();
    ASSERT_EQ(pixels.width, 360);
    ASSERT_EQ(pixels.height, 640);
    EXPECT_EQ(rgb_at(pixels, 5, 600), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(rgb_at(pixels, 180, 320), (std::array<int, 3>{0, 255, 0}));
    ASSERT_TRUE(engine::save_png(pixels, shot));

    // Wide and tall, the window shows the canvas only, between black bars: a
    // page lying beside the canvas is not drawn, and a press on a bar
    // reaches nothing.
    auto* beside = eng->tree().create_node("Beside", canvas);
    beside->rect().stretch_to_parent();
    beside->rect().anchored_position = {-640, 0};
    beside->add_component<engine::Image>()->color = {0, 0, 1, 1};
    int beside_clicks = 0;
    beside->add_component<engine::Button>()->add_listener([&] { ++beside_clicks; });
    auto resize = [&](int w, int h) {
        SDL_SetWindowSize(window->sdl_window(), w, h);
        window->handle(window_event(SDL_WINDOWEVENT_SIZE_CHANGED));
        return window->frame();
    };
    ASSERT_TRUE(resize(1000, 600));
    engine::Texture wide = window->read_pixels();
    ASSERT_EQ(wide.width, 1000);
    ASSERT_EQ(wide.height, 600);
    // The canvas is 338 pixels wide in the middle: x 331 to 669.
    for (int x : {5, 200, 325, 675, 995}) EXPECT_EQ(rgb_at(wide, x, 300), (std::array<int, 3>{0, 0, 0})) << x;
    EXPECT_EQ(rgb_at(wide, 340, 300), (std::array<int, 3>{255, 0, 0}));
    window->handle(mouse(SDL_MOUSEBUTTONDOWN, 200, 300));
    window->handle(mouse(SDL_MOUSEBUTTONUP, 200, 300));
    ASSERT_TRUE(window->frame());
    EXPECT_EQ(beside_clicks, 0);

    ASSERT_TRUE(resize(400, 1200));
    engine::Texture tall = window->read_pixels();
    ASSERT_EQ(tall.height, 1200);
    // 400 × 710 pixels in the middle: y 245 to 955.
    for (int y : {5, 240, 960, 1195}) EXPECT_EQ(rgb_at(tall, 5, y), (std::array<int, 3>{0, 0, 0})) << y;
    EXPECT_EQ(rgb_at(tall, 5, 600), (std::array<int, 3>{255, 0, 0}));

    // Too small to read: the window keeps its minimum size.
    SDL_SetWindowSize(window->sdl_window(), 120, 80);
    int w = 0, h = 0;
    SDL_GetWindowSize(window->sdl_window(), &w, &h);
    EXPECT_GE(w, engine::WindowOptions::minimum_width);
    EXPECT_GE(h, engine::WindowOptions::minimum_height);

    // Closing the window quits the game.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(window->frame());
    EXPECT_TRUE(eng->quit_requested());
}

// A frame that stands still for a while, as a stopped process or a suspended
// machine does.
struct Stall : engine::System {
    int frames = 0;
    void end_frame() override {
        if (++frames == 3) std::this_thread::sleep_for(std::chrono::milliseconds(400));
    }
};

// Paced, the window's real time follows the system's clock: the stall counts
// in full, while the frames' own time moves by 1/60 s each.
void run_paced_window_with_a_stall() {
    testing_support::TestEngine eng{"window-paced"};
    engine::install_sprites(*eng);
    eng->tree().create_node("Canvas")->add_component<engine::Canvas>();
    eng->add_system(std::make_unique<Stall>());
    engine::WindowOptions options;
    options.max_frames = 12;
    ASSERT_EQ(engine::run_window(*eng, options), 0);
    EXPECT_TRUE(eng->time().follows_clock());
    EXPECT_NEAR(eng->time().unscaled_time(), 12.0 / 60, 1e-6);
    EXPECT_GE(eng->time().realtime_since_startup(), 0.4);
}

}  // namespace

// The window front-end in a virtual X display: this test runs itself again
// under xvfb-run, and that run opens the window.
TEST(WindowFrontEndTest, RunsUnderXvfbAndShowsTheScene) {
    if (const char* shot = std::getenv(shot_variable)) {
        run_inside_display(shot);
        run_paced_window_with_a_stall();
        return;
    }
    if (!on_path("xvfb-run") || !on_path("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";

    testing_support::TempDir dir{"xvfb"};
    fs::path shot = dir.path() / "window.png";
    fs::path output = dir.path() / "inner.log";
    fs::path self = fs::read_symlink("/proc/self/exe");
    std::string command = "env " + std::string(shot_variable) + "='" + shot.string() +
                          "' xvfb-run -a -s '-screen 0 1280x1280x24 -nolisten tcp' '" + self.string() +
                          "' --gtest_filter=WindowFrontEndTest.RunsUnderXvfbAndShowsTheScene > '" + output.string() +
                          "' 2>&1";
    int status = std::system(command.c_str());
    std::ifstream log(output);
    std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    ASSERT_EQ(status, 0) << command << "\n" << text;
    EXPECT_NE(text.find("[  PASSED  ] 1 test"), std::string::npos) << text;

    auto bytes = engine::files::read_bytes(shot);
    ASSERT_TRUE(bytes);
    auto picture = engine::decode_image(*bytes);
    ASSERT_TRUE(picture);
    EXPECT_EQ(rgb_at(*picture, 180, 320), (std::array<int, 3>{0, 255, 0}));
}
