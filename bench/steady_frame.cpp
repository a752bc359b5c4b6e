// A steady headless frame of the play scene: boots a fresh data folder to
// the title, enters "Game", lets its start and deferred restores settle,
// then steps frames of 1/60 s. Prints the time per frame and the heap
// allocations per frame, the medians of the repetitions, beside their
// targets (3 us, none).
//
// The data folder goes to $ER_BENCH_DIR, else a folder beside this program.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>

#include "app/game_settings.h"
#include "app/registration.h"
#include "bench/median_reporter.h"
#include "engine/engine.h"
#include "engine/scene/scene_manager.h"

namespace {

std::atomic<uint64_t> allocations{0};

}  // namespace

// Every heap allocation of the program goes through these. They hand
// malloc's memory back to free, which GCC takes for a mismatch.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

namespace fs = std::filesystem;

constexpr double kTargetMicroseconds = 3;
constexpr double kDt = 1.0 / 60;

fs::path bench_dir() {
    if (const char* dir = std::getenv("ER_BENCH_DIR")) return dir;
    return fs::read_symlink("/proc/self/exe").parent_path() / ("frame-data-" + std::to_string(::getpid()));
}

// The play scene entered as a player enters it, once for the run.
struct PlayScene {
    std::unique_ptr<engine::Engine> engine;

    PlayScene() {
        app::apply_game_settings();
        app::register_all_types();
        engine::EngineOptions options;
        options.paths.app_dir = ER_APP_DIR;
        options.paths.data_root = bench_dir();
        engine = std::make_unique<engine::Engine>(options);
        app::install_systems(*engine);
        if (!engine->scenes().load_scene("BootScene")) throw std::runtime_error("no BootScene");
        engine->step_frames(10, kDt);
        if (!engine->scenes().load_scene("Game")) throw std::runtime_error("no Game scene");
        engine->step_frames(180, kDt);
        if (engine->scenes().active_scene_name() != "Game") throw std::runtime_error("the play scene did not stay");
    }
    ~PlayScene() {
        engine.reset();
        std::error_code ec;
        fs::remove_all(bench_dir(), ec);
    }
};

PlayScene& play_scene() {
    static PlayScene scene;
    return scene;
}

void BM_SteadyGameFrame(benchmark::State& state) {
    engine::Engine& engine = *play_scene().engine;
    uint64_t before = allocations.load();
    for (auto _ : state) engine.step(kDt);
    uint64_t made = allocations.load() - before;
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(made) / state.iterations());
}

BENCHMARK(BM_SteadyGameFrame)->Unit(benchmark::kMicrosecond)->MinTime(0.5)->Repetitions(7);

// Prints the usual table, then the figures beside their targets.
class TargetReporter : public bench::MedianReporter {
public:
    void Finalize() override {
        MedianReporter::Finalize();
        const Run* run = figure("BM_SteadyGameFrame");
        if (!run) return;
        std::printf("steady \"Game\" frame: %.2f us (target <= %.0f us), %.3f heap allocations (target 0)\n",
                    run->GetAdjustedCPUTime(), kTargetMicroseconds, counter("BM_SteadyGameFrame", "allocs/frame"));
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
