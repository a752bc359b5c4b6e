#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "engine/engine.h"

namespace testing_support {

// A fresh data folder under the build tree, removed when the fixture goes.
class TempDir {
public:
    explicit TempDir(const std::string& tag = "t");
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// An engine on virtual time over the built application folder and a fresh
// data folder.
class TestEngine {
public:
    explicit TestEngine(const std::string& tag = "engine");
    explicit TestEngine(const char* tag) : TestEngine(std::string(tag)) {}
    explicit TestEngine(const std::filesystem::path& data_root);
    engine::Engine& operator*() { return *engine_; }
    engine::Engine* operator->() { return engine_.get(); }
    engine::Engine& get() { return *engine_; }
    // Frames of 1/60 s.
    void frames(int n) { engine_->step_frames(n, 1.0 / 60); }
    void seconds(double s);
    std::filesystem::path data_root() const { return data_root_; }

private:
    std::unique_ptr<TempDir> temp_;
    std::filesystem::path data_root_;
    std::unique_ptr<engine::Engine> engine_;
};

std::filesystem::path app_dir();
std::filesystem::path source_dir();

}  // namespace testing_support
