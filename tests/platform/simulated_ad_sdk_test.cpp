#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/world_rect.h"

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/platform/android_bridge.h"
#include "engine/platform/platform_identity.h"
#include "engine/register_engine_types.h"
#include "engine/scene/node.h"
#include "engine/scene/scene_tree.h"
#include "framework/events/game_event_mgr.h"
#include "framework/prefs/xplayer_prefs.h"
#include "framework/register_framework_types.h"
#include "framework/system/kelvos_system.h"
#include "platform/ad_sdk_host_bridge.h"
#include "platform/analytics_sdk_native.h"
#include "platform/register_native_classes.h"
#include "platform/simulated_ad_view.h"
#include "services/ads/game_ad_manager.h"
#include "services/ads/kelvos_ad_mgr.h"
#include "services/register_services_types.h"
#include "tests/support/test_engine.h"

namespace {

using namespace com::tavrin::kelvos;

// The whole ad path on the desktop stand-ins: the facade, the ad service,
// the bridge component, and the simulated SDK drawing in the window.
class SimulatedAdSdkTest : public ::testing::Test {
protected:
    // The members, the engine included, are already built when this body runs. State left by an
    // earlier test is dropped first, then the engine systems are added, the game systems are
    // started and the ad facade is initialised on top of them. The single frame at the end lets
    // the start-up work run before a test asks for an ad.
    SimulatedAdSdkTest()
        : bridge_scope(platform::AdSdkNames::kClassName, sdk),
          analytics_scope(platform::AnalyticsSdkNative::kClassName, analytics) {
        GameEventMgr::Instance().CleanUpAll();
        KelvosSystem::Reset();
        XPlayerPrefs::Unload();
        KelvosAdMgr::ForgetConfig();
        engine::add_engine_systems(te.get());
        KelvosSystem::InitAllSystem();
        GameAdManager::Instance().Init();
        te.frames(1);
    }
    ~SimulatedAdSdkTest() override {
        XPlayerPrefs::Unload();
        GameEventMgr::Instance().CleanUpAll();
        KelvosSystem::Reset();
        KelvosAdMgr::ForgetConfig();
    }

    // Looks the node up by name on each call, so it gives null once the ad has closed; a pointer
    // kept across frames could outlive its node.
    engine::Node* overlay() { return te->tree().find("SimulatedAd"); }
    // Labels of the tracked events in the order they were recorded. The type is checked first
    // because other kinds of record, such as the session, are not events and need not have a
    // label.
    std::vector<std::string> labels() const {
        std::vector<std::string> out;
        for (auto& r : analytics->records())
            if (r["type"] == "event") out.push_back(r["label"]);
        return out;
    }

    // The program's registrations, before the test puts its own stand-ins in place.
    struct Registered {
        // gtest builds a new fixture for each test, so these registrations run again within one
        // process and have to tolerate being repeated.
        Registered() {
            engine::register_engine_types();
            register_framework_types();
            register_services_types();
            platform::register_native_classes();
        }
    } registered;
    std::shared_ptr<platform::AdSdkHostBridge> sdk = std::make_shared<platform::AdSdkHostBridge>();
    std::shared_ptr<platform::AnalyticsSdkNative> analytics = std::make_shared<platform::AnalyticsSdkNative>();
    engine::android::ScopedJavaClass bridge_scope;
    engine::android::ScopedJavaClass analytics_scope;
    testing_support::TestEngine te{"simad"};
    int rewarded = 0, failed = 0;
};

// The video is still running 4.5 seconds after its first frame and has paid out one second later.
// It gets there while the time scale is 0, so its countdown cannot depend on scaled time; if it
// did, the pause it causes would keep it open forever.
TEST_F(SimulatedAdSdkTest, AWatchedVideoPausesTheGameRewardsOnceAndResumes) {
    EXPECT_TRUE(sdk->initialized());
    GameAdManager::Instance().ShowVideo([&] { ++rewarded; }, [&] { ++failed; });
    te.frames(1);
    ASSERT_NE(overlay(), nullptr);
    EXPECT_TRUE(te->tree().kept(overlay()));
    EXPECT_TRUE(KelvosSystem::IsGamePause());
    EXPECT_EQ(te->time().time_scale(), 0);
    te.seconds(4.5);
    EXPECT_EQ(rewarded, 0);
    te.seconds(1);
    EXPECT_EQ(rewarded, 1);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_FALSE(KelvosSystem::IsGamePause());
    EXPECT_EQ(te->time().time_scale(), 1);
    ASSERT_EQ(sdk->shown().size(), 1u);
    EXPECT_TRUE(sdk->shown()[0].watched);
    EXPECT_EQ(labels().back(), "video");
}

// The close button is reached by a path relative to the overlay and pressed through the input
// system, as a player would. Two frames after the tap the failure callback has run once, and the
// SDK's entry for the show says it was not watched.
TEST_F(SimulatedAdSdkTest, ClosingAVideoEarlyThroughItsButtonFailsWithoutReward) {
    GameAdManager::Instance().ShowVideo([&] { ++rewarded; }, [&] { ++failed; });
    te.frames(2);
    engine::Node* close = overlay()->find("Panel/Close");
    ASSERT_NE(close, nullptr);
    engine::Input::instance().tap(*close);
    te.frames(2);
    EXPECT_EQ(rewarded, 0);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_FALSE(KelvosSystem::IsGamePause());
    EXPECT_FALSE(sdk->shown().at(0).watched);
}

// Counting the label, rather than looking at the last one, also catches a show that is reported
// twice.
TEST_F(SimulatedAdSdkTest, AnInterstitialPlaysThroughAndIsReportedOnceClosed) {
    GameAdManager::Instance().ShowInterstitial();
    te.frames(1);
    EXPECT_NE(overlay(), nullptr);
    te.seconds(3.2);
    EXPECT_EQ(overlay(), nullptr);
    std::vector<std::string> shown = labels();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "inst"), 1);
    EXPECT_FALSE(KelvosSystem::IsGamePause());
}

// The failure counter runs through both halves: 1 after the show without fill, then 2 after the
// show refused because another ad is up.
TEST_F(SimulatedAdSdkTest, WithoutFillOrWhileAnAdIsOnScreenTheShowFailsAtOnce) {
    sdk->settings().fill = false;
    GameAdManager::Instance().ShowVideo([&] { ++rewarded; }, [&] { ++failed; });
    te.frames(1);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_FALSE(KelvosSystem::IsGamePause());

    sdk->settings().fill = true;
    sdk->settings().video_seconds = 1;
    // No frame runs between the two calls, so the second one meets the first ad still open. The
    // first lasts 1 second and is closed within the 1.5 that follow, which is why the game must no
    // longer be paused at the end.
    GameAdManager::Instance().ShowVideo([&] { ++rewarded; }, [&] { ++failed; });
    GameAdManager::Instance().ShowVideo([&] { ++rewarded; }, [&] { ++failed; });
    te.seconds(1.5);
    EXPECT_EQ(failed, 2);
    EXPECT_EQ(rewarded, 0) << "the second show took the callbacks; the first ad's close runs nothing twice";
    EXPECT_FALSE(KelvosSystem::IsGamePause());
}

TEST_F(SimulatedAdSdkTest, TheBannerFollowsShowAndHide) {
    GameAdManager::Instance().ShowBanner();
    // Checked without running a frame: the banner is up by the time ShowBanner returns, and the
    // same holds for its removal below.
    EXPECT_TRUE(sdk->banner_visible());
    EXPECT_EQ(sdk->banner_gravity(), 87);
    EXPECT_NE(te->tree().find("SimulatedBanner/Strip"), nullptr);
    // Below the canvas, in the band the screen keeps for it: over no control.
    engine::Node* strip = te->tree().find("SimulatedBanner/Strip");
    ASSERT_NE(strip, nullptr);
    // The strip's top edge is y plus height, and the canvas begins at 0, so a sum of at most 0
    // leaves no overlap.
    EXPECT_LE(engine::world_rect(*strip).y + engine::world_rect(*strip).height, 0.f);
    EXPECT_EQ(engine::canvas_bottom_band(), 50.f);
    GameAdManager::Instance().RemoveBanner();
    EXPECT_FALSE(sdk->banner_visible());
    EXPECT_EQ(te->tree().find("SimulatedBanner/Strip"), nullptr);
    EXPECT_EQ(engine::canvas_bottom_band(), 0.f);
    te.frames(1);
}

// Parses the file line by line. A file that cannot be opened gives an empty list, while a blank or
// malformed line makes parse throw and so fails the test.
std::vector<nlohmann::json> json_lines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

TEST(AnalyticsSdkNative, WritesTheSessionTheAccountAndEachEventAsJsonLines) {
    testing_support::TestEngine te{"analytics"};
    platform::AnalyticsSdkNative sdk;
    using engine::android::JavaValue;
    sdk.call_static("startSession", {JavaValue("APP"), JavaValue()});
    sdk.call_static("registerAccount", {JavaValue("android1"), JavaValue("anonymous"), JavaValue("anonymous")});
    sdk.call_static("trackEvent", {JavaValue("adevent"), JavaValue("banner"), JavaValue(R"({"ad_banner_show_success":1})")});
    // Neither the malformed parameters nor the unknown method may leave a trace in the file: the
    // three lines counted below are those of the three good calls.
    EXPECT_THROW(sdk.call_static("trackEvent", {JavaValue("a"), JavaValue("b"), JavaValue("not json")}),
                 engine::android::AndroidJavaException);
    EXPECT_THROW(sdk.call_static("nothing", {}), engine::android::AndroidJavaException);
    auto lines = json_lines(platform::AnalyticsSdkNative::log_file());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["type"], "session");
    EXPECT_TRUE(lines[0]["channel_id"].is_null());
    EXPECT_EQ(lines[1]["account_id"], "android1");
    EXPECT_EQ(lines[2]["parameters"]["ad_banner_show_success"], 1);
}

// A deleted file, or another engine's data folder, still gets every line.
TEST(AnalyticsSdkNative, FollowsADeletedFileAndTheCurrentEnginesFolder) {
    using engine::android::JavaValue;
    // One object serves both engines, so a path or open stream it held on to from the first would
    // show up as a missing line in the second.
    platform::AnalyticsSdkNative sdk;
    std::filesystem::path first;
    {
        testing_support::TestEngine te{"analytics-first"};
        first = platform::AnalyticsSdkNative::log_file();
        sdk.call_static("setExceptionReportEnabled", {JavaValue(true)});
        // Whatever the call before wrote goes with the file, so the one line found afterwards can
        // only come from startSession, which had to create the file again.
        std::filesystem::remove(first);
        sdk.call_static("startSession", {JavaValue("APP"), JavaValue()});
        auto lines = json_lines(first);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0]["type"], "session");
    }
    // The first engine has ended with its block, so log_file now answers for this one.
    testing_support::TestEngine te{"analytics-second"};
    const std::filesystem::path second = platform::AnalyticsSdkNative::log_file();
    ASSERT_NE(second, first);
    sdk.call_static("registerAccount", {JavaValue("android1"), JavaValue("anonymous"), JavaValue("anonymous")});
    auto lines = json_lines(second);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["type"], "account");
}

}  // namespace
