#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/registration.h"
#include "app/script_runner.h"
#include "engine/core/log.h"
#include "engine/data/database.h"
#include "engine/engine.h"
#include "engine/scene/scene_manager.h"
#include "tests/support/test_engine.h"

namespace room_test {

// One start of the whole program, headless on virtual time, driven by
// runner scripts: on a fresh data folder of its own (named by `tag`), or on
// a given one so that several starts share it.
class PlaySession {
public:
    explicit PlaySession(const std::string& tag) : own_data_(std::make_unique<testing_support::TempDir>(tag)) {
        start(own_data_->path());
    }
    explicit PlaySession(const std::filesystem::path& data) { start(data); }
    ~PlaySession() { eng->quit(); }

    // Runs the script; a failure carries the runner's message and the last
    // log lines (all of them on stderr with ROOM_DUMP_LOG set).
    ::testing::AssertionResult run(const std::string& script) {
        std::vector<app::ScriptCommand> commands;
        app::ScriptOutcome outcome = app::parse_script(script, commands);
        if (outcome.ok) outcome = app::ScriptRunner(*eng, log, 1.0 / 60).run(commands);
        if (outcome.ok) return ::testing::AssertionSuccess();
        auto failure = ::testing::AssertionFailure() << outcome.message << "\nlast log lines:";
        const auto& lines = log.lines();
        for (size_t i = lines.size() > 25 ? lines.size() - 25 : 0; i < lines.size(); ++i)
            failure << "\n  " << lines[i].text;
        if (std::getenv("ROOM_DUMP_LOG"))
            for (auto& line : lines) std::fprintf(stderr, "%s\n", line.text.c_str());
        return failure;
    }

    // Every line logged as an error or worse.
    std::string errors() const {
        std::string out;
        for (auto& line : log.lines())
            if (line.level >= engine::LogLevel::Error) out += line.text + "\n";
        return out;
    }

    void setState(const std::string& key, const std::string& stat) {
        engine::Database::shared(engine::Database::default_path(eng->paths()))
            ->execute("UPDATE ObjectDataSource SET stat = ? WHERE name = ?", stat, key);
    }

    engine::LogCapture log;
    std::unique_ptr<engine::Engine> eng;

private:
    void start(const std::filesystem::path& data) {
        app::register_all_types();
        engine::EngineOptions options;
        options.paths.app_dir = testing_support::app_dir();
        options.paths.data_root = data;
        options.headless = true;
        eng = std::make_unique<engine::Engine>(options);
        app::install_systems(*eng);
        eng->scenes().load_scene(eng->scenes().build_list().front());
    }

    std::unique_ptr<testing_support::TempDir> own_data_;
};

}  // namespace room_test
