// escape-room: plays the game in a window, or runs a script headless on
// virtual time (the end-to-end harness of the tests).
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "app/commit_fault.h"
#include "app/data_folder_lock.h"
#include "app/game_settings.h"
#include "app/options.h"
#include "app/registration.h"
#include "app/runner_hooks.h"
#include "app/script_runner.h"
#include "app/server_environment.h"
#include "app/start_report.h"
#include "engine/platform/window.h"
#include "engine/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/message_screen.h"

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
// first (a fresh data folder is seeded), then the named scene is loaded;
// false when the boot did not hand over.
bool boot_then(engine::Engine& engine, const std::string& boot, const std::string& scene, double dt) {
    auto& scenes = engine.scenes();
    for (int frame = 0; frame < static_cast<int>(30 / dt) && engine.fatal_message().empty(); ++frame) {
        if (scenes.active_scene_name() != boot && !scenes.load_pending()) return scenes.load_scene(scene);
        engine.step(dt);
    }
    return false;
}

// A second copy, or a data folder that cannot be used: refused before
// anything in the folder is touched. The window shows the message (its
// engine plays in a throwaway folder) until it is closed.
int refuse(const app::Options& options, bool windowed, const std::string& message, const std::string& shown) {
    std::fprintf(stderr, "%s\n", app::StartReport::first_line(message).c_str());
    if (!windowed) return 1;
    char scratch_name[] = "/tmp/escape-room-message.XXXXXX";
    if (!mkdtemp(scratch_name)) return 1;
    std::filesystem::path scratch = scratch_name;
    {
        engine::EngineOptions eo;
        eo.paths.app_dir = options.app_dir.empty() ? engine::AppPaths::default_app_dir() : std::filesystem::path(options.app_dir);
        eo.paths.data_root = scratch;
        eo.headless = false;
        app::register_all_types();
        engine::Engine engine(eo);
        app::install_systems(engine);
        engine::show_message_screen(engine, shown);
        engine::run_window(engine);
    }
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
    return 1;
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
    if (eo.paths.data_root.empty()) {
        std::fprintf(stderr, "escape-room: neither XDG_DATA_HOME nor HOME is set, so there is no data folder; "
                             "name one with --data-dir DIR\n%s", app::usage());
        return 2;
    }
    eo.headless = !windowed;
    eo.dev = options->dev;
    std::string log_problem;
    if (!options->log_file.empty() && !engine::Log::instance().set_output_file(options->log_file, &log_problem)) {
        std::fprintf(stderr, "escape-room: --log: the file %s cannot be opened for appending (%s)\n%s",
                     options->log_file.c_str(), log_problem.c_str(), app::usage());
        return 2;
    }

    const std::string folder = eo.paths.data_root.string();
    app::DataFolderLock lock(eo.paths.data_root);
    if (lock.result() == app::DataFolderLock::Result::TakenByAnother)
        return refuse(*options, windowed,
                      "already running with this data folder: " + folder +
                          " (close the other copy, or start this one with another --data-dir)",
                      "游戏已经在运行，正在使用这个数据文件夹：\n" + folder);
    if (lock.result() == app::DataFolderLock::Result::Unusable)
        return refuse(*options, windowed,
                      "the data folder " + folder + " cannot be used (" + lock.problem() +
                          "). Make it a writable folder, or name another with --data-dir.",
                      "无法使用数据文件夹：\n" + folder + "\n（" + lock.problem() + "）");

    // A script may look for log lines; other runs keep none (and build no
    // text for lines that go nowhere).
    std::optional<engine::LogCapture> capture;
    if (!options->script.empty()) capture.emplace();
    app::register_all_types();
    engine::Log::instance().hold_stderr();
    engine::Engine engine(eo);
    // Headless frames never wait, except that a reply awaited from a server
    // gets the real time its frames stand for.
    engine.pace_while_awaiting(!windowed);
    app::install_systems(engine);
    app::apply_server_environment(engine);
    // With --dev the log prints the trace lines already.
    if (options->trace || options->dev) app::trace_taps(engine, options->trace && !options->dev);

    const auto& build = engine.scenes().build_list();
    auto& report = engine.add_system(std::make_unique<app::StartReport>(engine, build.empty() ? "" : build.front()));
    auto cannot_start = [&report](const std::string& message) {
        report.failed(message);
        return 1;
    };
    if (build.empty())
        return cannot_start("no scenes in the application folder " + eo.paths.app_dir.string() +
                            ". scripts/play builds the application folder again.");
    if (!options->scene.empty() && !engine.scenes().in_build(options->scene))
        return cannot_start("there is no scene \"" + options->scene + "\" (the scenes are " + joined(build) + ")");
    const std::string& boot = build.front();
    if (!engine.scenes().load_scene(boot))
        return cannot_start("the scene " + boot + " cannot be loaded (application folder " +
                            eo.paths.app_dir.string() + "). scripts/play builds the application folder again.");
    report.check();
    if (!options->scene.empty() && options->scene != boot && !boot_then(engine, boot, options->scene, options->dt) &&
        engine.fatal_message().empty())
        return cannot_start("the boot did not finish; cannot start with " + options->scene);

    // A start that cannot go on shows its message in the window and ends
    // non-zero once the window is closed; headless, the run ends with it.
    if (windowed) {
        int status = engine::run_window(engine);
        return engine.fatal_message().empty() ? status : 1;
    }
    if (!engine.fatal_message().empty()) return 1;

    if (options->script.empty()) {
        // Headless with no script: run the start of the game for ten seconds.
        for (int i = 0; i < static_cast<int>(10 / options->dt) && engine.fatal_message().empty(); ++i)
            engine.step(options->dt);
        engine.quit();
        return engine.fatal_message().empty() ? 0 : 1;
    }
    app::ScriptRunner runner(engine, *capture, options->dt);
    runner.set_output_dir(options->output_dir.empty() ? eo.paths.data_root : std::filesystem::path(options->output_dir));
    app::ScriptOutcome outcome = runner.run(commands);
    if (!engine.quit_requested()) engine.quit();
    if (!outcome.ok) {
        report.check();
        std::fprintf(stderr, "%s: %s\n", options->script.c_str(), outcome.message.c_str());
        return 1;
    }
    std::printf("%s: ok (%zu commands)\n", options->script.c_str(), commands.size());
    return 0;
}
