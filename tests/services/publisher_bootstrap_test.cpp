#include "engine/net/network_reachability.h"
#include "engine/register_engine_types.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_tree.h"
#include "framework/native/kelvos_app_rate.h"
#include "framework/system/kv_app_state.h"
#include "platform/pgk_region_detection.h"
#include "protection/play_guard_core.h"
#include "protection/play_guard_kit.h"
#include "services/analytics/kelvos_tracker_mgr.h"
#include "services/publisher/simple_webview.h"
#include "services/publisher/tamsel_rec.h"
#include "tests/services/services_fixture.h"

namespace services_tests {

namespace kv = com::tavrin::kelvos;
using com::tavrin::kvguard::PlayGuardCore;
using com::tavrin::kvguard::PlayGuardKit;

// The bootstrap in a run of its own, outside China (the kit answers every
// login at once), with no publisher's server configured: the panel the
// bootstrap asks for is not opened, and a plain line says why.
class BootstrapTest : public ServicesTest {
protected:
    BootstrapTest() : region_scope(platform::PGKRegionDetection::kClassName, region) { new_run(); }
    ~BootstrapTest() override { forget_run(); }

    void forget_run() {
        TamselRec::ResetStatics();
        PlayGuardKit::Reset();
        kv::XPlayerPrefs::Unload();
        GameAdManager::ResetStatics();
        kv::KelvosAdMgr::ForgetConfig();
        kv::KelvosAppRate::isPCEditor = false;
    }
    // A fresh run on a fresh data folder.
    void new_run() {
        forget_run();
        engine.reset();
        engine = std::make_unique<testing_support::TestEngine>("bootstrap");
        engine::register_engine_types();
        engine::add_engine_systems(engine->get());
        capture = std::make_unique<engine::LogCapture>();
    }
    TamselRec* create_rec(const std::string& name = "TamselRec") {
        engine::Node* node = engine->get().tree().create_node(name);
        return node->add_component<TamselRec>();
    }
    void seconds(double s) { engine->seconds(s); }
    size_t line_of(const std::string& fragment) const {
        auto& lines = capture->lines();
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].text.find(fragment) != std::string::npos) return i;
        return lines.size();
    }
    bool panel_opened() { return engine->get().tree().find(SimpleWebview::HOLDER_NAME) != nullptr; }
    bool panel_asked() const { return capture->contains(engine::LogLevel::Log, "[SimpleWebview] no ad server configured"); }
    bool rating_asked() const { return capture->contains(engine::LogLevel::Warning, "Show RateApp"); }

    // Must stay declared before region_scope, whose initializer uses it.
    std::shared_ptr<platform::PGKRegionDetection> region = std::make_shared<platform::PGKRegionDetection>("US");
    engine::android::ScopedJavaClass region_scope;
    std::unique_ptr<engine::LogCapture> capture;
};

TEST_F(BootstrapTest, StartsTheServicesInOrderAndTheKitSixSecondsOfGameTimeLater) {
    TamselRec* rec = create_rec();
    EXPECT_TRUE(engine->get().tree().kept(&rec->node()));
    EXPECT_EQ(TamselRec::Instance(), rec);
    EXPECT_TRUE(kv::KelvosTrackerMgr::Instance().isInit);
    EXPECT_TRUE(kv::XPlayerPrefs::IsLoaded());
    EXPECT_TRUE(GameAdManager::Instance().isInit);
    EXPECT_LT(line_of("Load QConfigFile"), line_of("GameAdManager init"));
    // Proves that the later line exists, which the comparison above cannot show.
    EXPECT_LT(line_of("GameAdManager init"), capture->lines().size());

    // Game time at half speed: six seconds of it take twelve.
    engine->get().time().set_time_scale(0.5f);
    // 11.9 s at half speed are 5.95 s of game time, just short of six; the next 0.2 s bring it to
    // 6.05.
    seconds(11.9);
    EXPECT_FALSE(PlayGuardKit::isinitialized);
    seconds(0.2);
    EXPECT_TRUE(PlayGuardKit::isinitialized);
    EXPECT_TRUE(PlayGuardCore::getInstance().isForeignMode()) << "region US";
    EXPECT_LT(line_of("GameAdManager init"), line_of("[PlayGuardKit]PlayGuardCore initialized"));
}

TEST_F(BootstrapTest, TheRefocusCallbackIsBoundAndMarksTheSecondReturn) {
    TamselRec* rec = create_rec();
    for (int i = 0; i < 3; ++i) {
        engine->get().background(5);
        engine->frames(1);
    }
    EXPECT_EQ(rec->count, 3);
    EXPECT_TRUE(rec->isShownAd);
    // Three returns but one log line: the mark made on the second return is not made again on the
    // third.
    EXPECT_EQ(capture->count("OnGameRefocused"), 1u);
}

TEST_F(BootstrapTest, AFailingStartUpStepDoesNotKeepTheKitFromStarting) {
    // Both failures are arranged before create_rec(), because the start-up steps run while the
    // component is being added.
    kv::KelvosSystem::SetAllSystemInitializer([] { throw std::runtime_error("bad tracker configuration"); });
    bridge->fail_calls = true;
    create_rec();
    seconds(6.1);
    EXPECT_TRUE(PlayGuardKit::isinitialized);
    EXPECT_TRUE(capture->contains(engine::LogLevel::Error, "KelvosSystem.InitAllSystem failed"));
    // Together 8.2 s: six until the kit starts and logs in, and two more until the launch is
    // counted.
    seconds(2.1);
    EXPECT_EQ(TamselRec::app_start_times, 1);
}

TEST_F(BootstrapTest, ASecondCopyDestroysItselfWithoutStartingAnythingAgain) {
    TamselRec* first = create_rec();
    engine->get().scenes().load_scene_immediately("TitleScene");
    TamselRec* second = create_rec("TamselRec copy");
    EXPECT_TRUE(second->node().destroy_pending());
    // The copy is only marked for destruction until a frame has run. Its removal must leave
    // Instance() pointing at the first component.
    engine->frames(1);
    EXPECT_EQ(TamselRec::Instance(), first);
    // Long enough for the kit start and the count after it, so a second start by the copy would
    // show up as a count of 2.
    seconds(8.5);
    EXPECT_EQ(capture->count("GameAdManager init"), 1u);
    EXPECT_EQ(capture->count("[PlayGuardKit]PlayGuardCore initialized"), 1u);
    EXPECT_EQ(capture->count("app start times"), 1u);
}

TEST_F(BootstrapTest, TheLaunchCounterPicksThePanelOrTheRatingPromptAndStoresAtMostAHundred) {
    struct Case {
        int stored;  // -1: nothing stored yet
        int computed;
        bool panel;
        bool rating;
        int kept;
    };
    const Case cases[] = {
        {-1, 1, false, false, 1}, {1, 2, false, false, 2}, {2, 3, true, false, 3},  {3, 4, true, false, 4},
        {4, 5, true, false, 5},   {5, 6, false, true, 6},  {6, 7, false, true, 7},  {7, 8, true, false, 8},
        {100, 101, true, false, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stored " + std::to_string(c.stored));
        new_run();
        if (c.stored >= 0) kv::XPlayerPrefs::SetInt("APPSTART_TIMES", c.stored);
        create_rec();
        seconds(6.1);
        ASSERT_TRUE(PlayGuardKit::isinitialized);
        seconds(1.8);
        EXPECT_FALSE(capture->contains("app start times")) << "two seconds after the login";
        seconds(0.3);
        EXPECT_EQ(TamselRec::app_start_times, c.computed);
        EXPECT_EQ(panel_asked(), c.panel);
        EXPECT_FALSE(panel_opened());
        EXPECT_EQ(capture->count_at_least(engine::LogLevel::Error), 0u) << "no error without an ad server";
        EXPECT_EQ(rating_asked(), c.rating);
        EXPECT_TRUE(capture->contains("app start times" + std::to_string(c.kept)));
        kv::XPlayerPrefs::Unload();
        EXPECT_EQ(kv::XPlayerPrefs::GetInt("APPSTART_TIMES"), c.kept) << "read back from the file";
    }
}

TEST_F(BootstrapTest, WithoutNetworkOrWithTheKitSwitchedOffTheLaunchIsNotCounted) {
    {
        // Ends with this block, so the second half has its network back and tests the switch
        // alone.
        engine::ScopedNetworkReachability offline(engine::NetworkReachability::NotReachable);
        kv::XPlayerPrefs::SetInt("APPSTART_TIMES", 4);
        create_rec();
        seconds(9);
        EXPECT_TRUE(PlayGuardKit::isinitialized);
        EXPECT_EQ(kv::XPlayerPrefs::GetInt("APPSTART_TIMES"), 4);
        EXPECT_FALSE(panel_opened());
    }
    new_run();
    // Has to follow new_run() and precede create_rec(), so that the new run finds the switch when
    // it starts.
    utils->files["GameConf.json"] = R"({"ShowFcm":false})";
    kv::XPlayerPrefs::SetInt("APPSTART_TIMES", 4);
    create_rec();
    seconds(9);
    EXPECT_FALSE(PlayGuardKit::isinitialized);
    EXPECT_EQ(kv::XPlayerPrefs::GetInt("APPSTART_TIMES"), 4);
    EXPECT_FALSE(panel_opened());
    EXPECT_FALSE(capture->contains("app start times"));
}

TEST_F(BootstrapTest, ASecondSuccessfulLoginInTheSameRunDoesNotCountAgain) {
    TamselRec* rec = create_rec();
    seconds(6.1);
    // The kit has already logged in once at six seconds. These two logins fall inside the
    // two-second wait before the count, and still only one count may follow.
    rec->Login();
    rec->Login();
    seconds(2.5);
    EXPECT_EQ(capture->count("app start times"), 1u);
    EXPECT_EQ(kv::XPlayerPrefs::GetInt("APPSTART_TIMES"), 1);
}

TEST_F(BootstrapTest, ARegionPlugInThatCannotBeCalledStopsBeforeTheLogin) {
    // Puts null in place of the region class that the fixture registered under the same name, for
    // the length of this test.
    engine::android::ScopedJavaClass missing(platform::PGKRegionDetection::kClassName, nullptr);
    create_rec();
    seconds(9);
    EXPECT_FALSE(PlayGuardKit::isinitialized);
    EXPECT_TRUE(capture->contains(engine::LogLevel::Error, "the protection kit could not start"));
    EXPECT_FALSE(capture->contains("app start times"));
}

TEST_F(BootstrapTest, TheKitsQuitRequestSavesThePreferencesAndEndsTheRunInOrder) {
    // The fake native utility class has no quit: the engine quits instead.
    TamselRec* rec = create_rec();
    kv::XPlayerPrefs::SetInt("APPSTART_TIMES", 9);
    rec->onQuitGameProcess();
    EXPECT_TRUE(engine->get().quit_requested());
    // After Unload() the value has to come from the file, so reading 9 shows that the quit request
    // had written it.
    kv::XPlayerPrefs::Unload();
    EXPECT_EQ(kv::XPlayerPrefs::GetInt("APPSTART_TIMES"), 9);
}

}  // namespace services_tests
