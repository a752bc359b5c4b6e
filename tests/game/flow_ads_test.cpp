/*
 * Checks that ad requests go through one facade to its back-end, and that a waiting view asks for
 * an interstitial once its delay has passed. Tests either use the stub back-end or swap in a
 * recorder, whose counters show what got past the facade. The engine has to exist before the ad
 * manager is fetched, because the manager's node lives in that engine's tree. Time moves by
 * stepping frames of 1/60 s, so the waits can be pinned to frame counts.
 */
#include <gtest/gtest.h>

#include "engine/platform/platform_identity.h"
#include "engine/scene/scene_tree.h"
#include "game/promo/wait_adview.h"
#include "services/ads/game_ad_manager.h"
#include "tests/game/flow_test_ads.h"
#include "tests/support/test_engine.h"

namespace {

TEST(GameAdManagerStub, GrantsEveryAdAtOnce) {
    testing_support::TestEngine te{"ads"};
    // In the editor the ad service takes the stub back-end.
    engine::platform::ScopedRuntimePlatform editor(engine::platform::RuntimePlatform::Editor);
    GameAdManager& ads = GameAdManager::Instance();
    EXPECT_EQ(ads.node().name(), "[Singleton]GameAdManager");
    EXPECT_TRUE(te->tree().kept(&ads.node()));
    ads.Init();
    EXPECT_TRUE(ads.getRewardOK());
    int success = 0, failure = 0;
    ads.ShowVideo([&] { ++success; }, [&] { ++failure; });
    EXPECT_EQ(success, 1);
    EXPECT_EQ(failure, 0);
}

TEST(GameAdManagerStub, AnInterstitialBeforeInitIsOnlyLogged) {
    testing_support::TestEngine te{"ads"};
    engine::LogCapture log;
    GameAdManager& facade = GameAdManager::Instance();
    // The facade takes ownership of the recorder, so a raw pointer is kept to read its counters
    // after the move.
    auto recording = std::make_unique<flow_test::RecordingAds>();
    auto* ads = recording.get();
    facade.set_back_end(std::move(recording));
    facade.ShowInterstitial();
    facade.RequestAds();
    EXPECT_EQ(ads->interstitials, 0);
    EXPECT_TRUE(log.contains("GameAdManager is not init, return"));
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "GameAdManager is not init, return"));
    facade.Init();
    facade.ShowInterstitial();
    EXPECT_EQ(ads->interstitials, 1);
}

TEST(GameAdManagerStub, WithoutAVideoTheFailureRunsAndAdsAreRequestedAgain) {
    testing_support::TestEngine te{"ads"};
    flow_test::RecordingAds& ads = flow_test::installRecordingAds();
    // With no video in stock the failure callback must run instead, and the back-end must see no
    // video call.
    ads.videoReady = false;
    engine::LogCapture log;
    int success = 0, failure = 0;
    GameAdManager::Instance().ShowVideo([&] { ++success; }, [&] { ++failure; });
    EXPECT_EQ(success, 0);
    EXPECT_EQ(failure, 1);
    EXPECT_EQ(ads.videos, 0);
    EXPECT_TRUE(log.contains("GameAdManager RequestAds"));
    EXPECT_LT(log.count_at_least(engine::LogLevel::Error), 1u);
}

class WaitAdviewTest : public ::testing::Test {
protected:
    WaitAdviewTest() {
        ads = &flow_test::installRecordingAds();
        view = te->tree().create_node("WaitAdview");
        wait = view->add_component<WaitAdview>();
        view->set_active(false);
    }

    void open() {
        // The node is activated before it is armed; the view then counts in its own frames and
        // hides itself when done.
        view->set_active(true);
        wait->StartPauseAds();
    }

    testing_support::TestEngine te{"waitad"};
    flow_test::RecordingAds* ads;
    engine::Node* view;
    WaitAdview* wait;
};

TEST_F(WaitAdviewTest, AsksForOneInterstitialTwoSecondsAfterItOpensAndHides) {
    open();
    // 115 frames are about 1.92 s, just short of the two-second wait; ten more make 125, about
    // 2.08 s.
    te.frames(115);
    EXPECT_EQ(ads->interstitials, 0);
    EXPECT_TRUE(view->active_self());
    te.frames(10);
    EXPECT_EQ(ads->interstitials, 1);
    EXPECT_FALSE(view->active_self());
    EXPECT_FALSE(wait->isadtime);
    EXPECT_EQ(wait->addTime, 0);
    te.frames(200);
    EXPECT_EQ(ads->interstitials, 1);
}

TEST_F(WaitAdviewTest, ArmingAgainKeepsTheFirstArmingsCount) {
    open();
    te.frames(60);
    open();
    // 125 frames since the first arming but 65, about 1.08 s, since the second: a restarted count
    // would not have fired yet.
    te.frames(65);
    EXPECT_EQ(ads->interstitials, 1);
    EXPECT_FALSE(view->active_self());
}

TEST_F(WaitAdviewTest, CountsNothingWhileNotArmed) {
    view->set_active(true);
    te.frames(200);
    EXPECT_EQ(ads->interstitials, 0);
    EXPECT_EQ(wait->addTime, 0);
}

}  // namespace
