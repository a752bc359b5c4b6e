// escape-room: plays the game in a window, or runs a script headless on
// virtual time (the end-to-end harness of the tests).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "app/commit_fault.h"
#include "app/game_settings.h"
#include "app/options.h"
#include "app/registration.h"
#include "app/runner_hooks.h"
#include "app/script_runner.h"
#include "app/server_environment.h"
#include "engine/platform/window.h"
#include "engine/engine.h"
#include "engine/scene/scene_manager.h"

namespace {

bool has_display() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

// The script's text; none, with `why`, when it is no readable file.
std::optional<std::string> read_script(const std::string& path, std::string& why) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        why = "is a folder, not a script";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = "cannot be read";
        return std::nullopt;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& name : names) out += (out.empty() ? "" : ", ") + name;
    return out;
}

// A start in another scene than the boot: the boot prepares the room's data
// first (a fresh data folder is seeded), then the named scene is loaded.
bool boot_then(engine::Engine& engine, const std::string& boot, const std::string& scene, double dt) {
    auto& scenes = engine.scenes();
    for (int frame = 0; frame < static_cast<int>(30 / dt) && engine.fatal_message().empty(); ++frame) {
        if (scenes.active_scene_name() != boot && !scenes.load_pending()) return scenes.load_scene(scene);
        engine.step(dt);
    }
    if (engine.fatal_message().empty())
        std::fprintf(stderr, "escape-room: the boot did not finish; cannot start with %s\n", scene.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    auto options = app::parse_options(argc, argv);
    if (!options) return 2;
    if (options->help) {
        std::fputs(app::help(), stdout);
        return 0;
    }

    std::vector<app::ScriptCommand> commands;
    if (!options->script.empty()) {
        std::string why;
        std::optional<std::string> text = read_script(options->script, why);
        if (!text) {
            std::fprintf(stderr, "escape-room: the script %s %s\n", options->script.c_str(), why.c_str());
            return 1;
        }
        app::ScriptOutcome parsed = app::parse_script(*text, commands);
        if (!parsed.ok) {
            std::istringstream lines(parsed.message);
            for (std::string line; std::getline(lines, line);)
                std::fprintf(stderr, "%s: %s\n", options->script.c_str(), line.c_str());
            return 1;
        }
    }
    bool windowed = !options->headless && options->script.empty() && has_display();

    app::apply_game_settings();
    app::install_commit_fault_from_environment();
    engine::EngineOptions eo;
    eo.paths.app_dir = options->app_dir.empty() ? engine::AppPaths::default_app_dir() : std::filesystem::path(options->app_dir);
    eo.paths.data_root = options->data_dir.empty() ? engine::AppPaths::default_data_root() : std::filesystem::path(options->data_dir);
    eo.headless = !windowed;
    eo.dev = options->dev;
    if (!options->log_file.empty()) engine::Log::instance().set_output_file(options->log_file);

    // A script may look for log lines; other runs keep none (and build no
    // text for lines that go nowhere).
    std::optional<engine::LogCapture> capture;
    if (!options->script.empty()) capture.emplace();
    app::register_all_types();
    engine::Engine engine(eo);
    // Headless frames never wait, except that a reply awaited from a server
    // gets the real time its frames stand for.
    engine.pace_while_awaiting(!windowed);
    app::install_systems(engine);
    app::apply_server_environment(engine);
    // With --dev the log prints the trace lines already.
    if (options->trace || options->dev) app::trace_taps(engine, options->trace && !options->dev);

    const auto& build = engine.scenes().build_list();
    if (build.empty()) {
        std::fprintf(stderr, "escape-room: no scenes in the application folder %s\n", eo.paths.app_dir.c_str());
        return 1;
    }
    if (!options->scene.empty() && !engine.scenes().in_build(options->scene)) {
        std::fprintf(stderr, "escape-room: there is no scene \"%s\" (the scenes are %s)\n", options->scene.c_str(),
                     joined(build).c_str());
        return 1;
    }
    const std::string& boot = build.front();
    if (!engine.scenes().load_scene(boot)) {
        std::fprintf(stderr, "escape-room: the scene %s cannot be loaded (application folder %s)\n", boot.c_str(),
                     eo.paths.app_dir.c_str());
        return 1;
    }
    if (!options->scene.empty() && options->scene != boot && !boot_then(engine, boot, options->scene, options->dt) &&
        engine.fatal_message().empty())
        return 1;

    // A start that cannot go on shows its message in the window; headless,
    // the run ends with it.
    if (windowed) return engine::run_window(engine);
    auto stopped = [&engine] {
        std::fprintf(stderr, "escape-room: %s\n", engine.fatal_message().c_str());
        return 1;
    };
    if (!engine.fatal_message().empty()) return stopped();

    if (options->script.empty()) {
        // Headless with no script: run the start of the game for ten seconds.
        for (int i = 0; i < static_cast<int>(10 / options->dt) && engine.fatal_message().empty(); ++i)
            engine.step(options->dt);
        engine.quit();
        return engine.fatal_message().empty() ? 0 : stopped();
    }
    app::ScriptRunner runner(engine, *capture, options->dt);
    runner.set_output_dir(options->output_dir.empty() ? eo.paths.data_root : std::filesystem::path(options->output_dir));
    app::ScriptOutcome outcome = runner.run(commands);
    if (!engine.quit_requested()) engine.quit();
    if (!outcome.ok) {
        std::fprintf(stderr, "%s: %s\n", options->script.c_str(), outcome.message.c_str());
        return 1;
    }
    std::printf("%s: ok (%zu commands)\n", options->script.c_str(), commands.size());
    return 0;
}
