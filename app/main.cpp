// escape-room: plays the game in a window, or runs a script headless on
// virtual time (the end-to-end harness of the tests).
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/game_settings.h"
#include "app/options.h"
#include "app/registration.h"
#include "app/runner_hooks.h"
#include "app/script_runner.h"
#include "engine/platform/window.h"
#include "engine/engine.h"
#include "engine/scene/scene_manager.h"

namespace {

bool has_display() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

std::string read_script(const std::string& path, bool& ok) {
    std::ifstream in(path);
    ok = static_cast<bool>(in);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

}  // namespace

int main(int argc, char** argv) {
    auto options = app::parse_options(argc, argv);
    if (!options) return 2;
    if (options->help) {
        std::fputs(app::usage(), stdout);
        return 0;
    }

    std::vector<app::ScriptCommand> commands;
    if (!options->script.empty()) {
        bool ok;
        std::string text = read_script(options->script, ok);
        if (!ok) {
            std::fprintf(stderr, "escape-room: cannot read script %s\n", options->script.c_str());
            return 1;
        }
        app::ScriptOutcome parsed = app::parse_script(text, commands);
        if (!parsed.ok) {
            std::fprintf(stderr, "%s: %s\n", options->script.c_str(), parsed.message.c_str());
            return 1;
        }
    }
    bool windowed = !options->headless && options->script.empty() && has_display();

    app::apply_game_settings();
    engine::EngineOptions eo;
    eo.paths.app_dir = options->app_dir.empty() ? engine::AppPaths::default_app_dir() : std::filesystem::path(options->app_dir);
    eo.paths.data_root = options->data_dir.empty() ? engine::AppPaths::default_data_root() : std::filesystem::path(options->data_dir);
    eo.headless = !windowed;
    eo.dev = options->dev;
    if (!options->log_file.empty()) engine::Log::instance().set_output_file(options->log_file);

    engine::LogCapture capture;
    app::register_all_types();
    engine::Engine engine(eo);
    app::install_systems(engine);
    // With --dev the log prints the trace lines already.
    if (options->trace || options->dev) app::trace_taps(engine, options->trace && !options->dev);

    std::string first = options->scene.empty() ? (engine.scenes().build_list().empty()
                                                      ? std::string()
                                                      : engine.scenes().build_list().front())
                                               : options->scene;
    if (first.empty() || !engine.scenes().load_scene(first)) {
        std::fprintf(stderr, "escape-room: no scene to start with (application folder %s)\n",
                     eo.paths.app_dir.c_str());
        return 1;
    }

    if (windowed) return engine::run_window(engine);

    if (options->script.empty()) {
        // Headless with no script: run the start of the game for ten seconds.
        engine.step_frames(static_cast<int>(10 / options->dt), options->dt);
        engine.quit();
        return 0;
    }
    app::ScriptRunner runner(engine, capture, options->dt);
    app::ScriptOutcome outcome = runner.run(commands);
    if (!engine.quit_requested()) engine.quit();
    if (!outcome.ok) {
        std::fprintf(stderr, "%s: %s\n", options->script.c_str(), outcome.message.c_str());
        return 1;
    }
    std::printf("%s: ok (%zu commands)\n", options->script.c_str(), commands.size());
    return 0;
}
