#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "engine/platform/platform_identity.h"
#include "framework/events/game_event_mgr.h"
#include "framework/prefs/xplayer_prefs.h"
#include "framework/register_framework_types.h"
#include "framework/system/kelvos_system.h"
#include "tests/support/test_engine.h"

namespace framework_tests {

// A fresh engine, an empty bus, no pause and no loaded preference file: the
// state of a new run. The framework's statics live for the process, so each
// test starts them over.
class FrameworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        register_framework_types();
        engine::platform::set_runtime_platform(engine::platform::RuntimePlatform::AndroidPlayer);
        com::tavrin::kelvos::GameEventMgr::Instance().CleanUpAll();
        com::tavrin::kelvos::KelvosSystem::Reset();
        com::tavrin::kelvos::XPlayerPrefs::Unload();
        engine_ = std::make_unique<testing_support::TestEngine>("framework");
    }
    void TearDown() override {
        com::tavrin::kelvos::XPlayerPrefs::Unload();
        engine_.reset();
        com::tavrin::kelvos::GameEventMgr::Instance().CleanUpAll();
        engine::platform::set_runtime_platform(engine::platform::RuntimePlatform::AndroidPlayer);
    }

    testing_support::TestEngine& test_engine() { return *engine_; }
    engine::Engine& eng() { return engine_->get(); }
    engine::SceneTree& tree() { return eng().tree(); }

    std::unique_ptr<testing_support::TestEngine> engine_;
};

}  // namespace framework_tests
