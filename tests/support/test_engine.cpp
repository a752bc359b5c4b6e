/*
 * Runs an engine for tests on a data folder that is either temporary or supplied by the caller.
 */
#include "tests/support/test_engine.h"

#include <atomic>
#include <cmath>
#include <unistd.h>

namespace testing_support {

namespace {
std::atomic<int> counter{0};
}

TempDir::TempDir(const std::string& tag) {
    // Tag, process id and counter keep folders apart across parallel programs and within one, as
    // in "services-4242-0".
    path_ = std::filesystem::path(ER_BINARY_DIR) / "test-data" /
            (tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ec);
}

std::filesystem::path app_dir() { return ER_APP_DIR; }
std::filesystem::path source_dir() { return ER_SOURCE_DIR; }

static engine::EngineOptions options_for(const std::filesystem::path& data_root) {
    engine::EngineOptions options;
    options.paths.app_dir = app_dir();
    options.paths.data_root = data_root;
    options.headless = true;
    return options;
}

TestEngine::TestEngine(const std::string& tag) : temp_(std::make_unique<TempDir>(tag)) {
    data_root_ = temp_->path();
    engine_ = std::make_unique<engine::Engine>(options_for(data_root_));
}

// Leaves temp_ empty, so the caller's folder outlives this engine and another can reopen it.
TestEngine::TestEngine(const std::filesystem::path& data_root) : data_root_(data_root) {
    engine_ = std::make_unique<engine::Engine>(options_for(data_root_));
}

void TestEngine::seconds(double s) {
    // Rounds up to whole frames: 0.51 s gives 31. The small subtraction absorbs floating-point
    // error that would add a frame.
    int n = static_cast<int>(std::ceil(s * 60 - 1e-9));
    frames(n);
}

}  // namespace testing_support
