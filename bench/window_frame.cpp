// An idle window frame of the play scene: boots a fresh data folder to the
// title, enters "Game" in a real window, lets it settle, then runs window
// frames (events, a step of 1/60 s, the drawing, the present) unpaced.
// Prints the main thread's CPU time per frame, the resident memory and the
// thread count, the medians of the repetitions, beside their targets (0.2 ms,
// 80 MB).
//
// Needs a display: bench/window_frame.sh runs it inside a virtual one.
// The data folder goes to $ER_BENCH_DIR, else a folder beside this program.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/game_settings.h"
#include "app/registration.h"
#include "bench/median_reporter.h"
#include "engine/engine.h"
#include "engine/platform/window.h"
#include "engine/scene/scene_manager.h"

namespace {

namespace fs = std::filesystem;

constexpr double kTargetMilliseconds = 0.2;
constexpr double kTargetMegabytes = 80;
constexpr double kDt = 1.0 / 60;

fs::path bench_dir() {
    if (const char* dir = std::getenv("ER_BENCH_DIR")) return dir;
    return fs::read_symlink("/proc/self/exe").parent_path() / ("window-data-" + std::to_string(::getpid()));
}

// A field of /proc/self/status ("VmRSS", "Threads"), its first number.
double status_field(const std::string& name) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.compare(0, name.size() + 1, name + ":") == 0) return std::atof(line.c_str() + name.size() + 1);
    return 0;
}

// The play scene in a window, entered as a player enters it, once for the run.
struct WindowedPlayScene {
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::Window> window;

    WindowedPlayScene() {
        app::apply_game_settings();
        app::register_all_types();
        engine::EngineOptions options;
        options.paths.app_dir = ER_APP_DIR;
        options.paths.data_root = bench_dir();
        options.headless = false;
        engine = std::make_unique<engine::Engine>(options);
        app::install_systems(*engine);
        if (!engine->scenes().load_scene("BootScene")) throw std::runtime_error("no BootScene");
        engine::WindowOptions window_options;
        window_options.paced = false;
        window = engine::Window::open(*engine, window_options);
        if (!window) throw std::runtime_error("no window (is there a display?)");
        for (int i = 0; i < 10; ++i) window->frame();
        if (!engine->scenes().load_scene("Game")) throw std::runtime_error("no Game scene");
        for (int i = 0; i < 180; ++i) window->frame();
        if (engine->scenes().active_scene_name() != "Game") throw std::runtime_error("the play scene did not stay");
    }
    ~WindowedPlayScene() {
        window.reset();
        engine.reset();
        std::error_code ec;
        fs::remove_all(bench_dir(), ec);
    }
};

WindowedPlayScene& play_scene() {
    static WindowedPlayScene scene;
    return scene;
}

void BM_IdleWindowFrame(benchmark::State& state) {
    engine::Window& window = *play_scene().window;
    for (auto _ : state)
        if (!window.frame()) state.SkipWithError("the window closed");
    state.counters["rss_MB"] = status_field("VmRSS") / 1024;
    state.counters["threads"] = status_field("Threads");
}

// Google Benchmark's CPU time is the calling thread's: the main thread here.
BENCHMARK(BM_IdleWindowFrame)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(7);

class TargetReporter : public bench::MedianReporter {
public:
    void Finalize() override {
        MedianReporter::Finalize();
        const Run* run = figure("BM_IdleWindowFrame");
        if (!run) return;
        std::printf("idle \"Game\" window frame: main thread %.3f ms (target <= %.1f ms), wall %.3f ms\n",
                    run->GetAdjustedCPUTime(), kTargetMilliseconds, run->GetAdjustedRealTime());
        std::printf("resident memory in \"Game\": %.1f MB (target <= %.0f MB), %.0f threads\n",
                    counter("BM_IdleWindowFrame", "rss_MB"), kTargetMegabytes, counter("BM_IdleWindowFrame", "threads"));
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    TargetReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
