#include "engine/engine.h"
#include "engine/scene/native_messages.h"
#include "engine/scene/node.h"
#include "engine/scene/scene_tree.h"
#include "services/ads/kelvos_ad_pc_stub.h"
#include "services/ads/kelvos_kvadsdk_android.h"
#include "services/ads/kvadsdk.h"
#include "tests/services/services_fixture.h"

namespace services_tests {

using namespace com::tavrin::kelvos;
using namespace com::tavrin::kelvos::plugin;
using platform::AdSdkMessage;
using platform::shown_ad_messages;

// The Android back-end on the ad service's object, under the scripted bridge.
class AdBridgeTest : public ServicesTest {
protected:
    // The node name matters: messages find their receiver by name, and the pause test below posts
    // SEND_GAME_LIVE to "KelvosAdMgr".
    AdBridgeTest() {
        engine::Node* node = engine->get().tree().create_node("KelvosAdMgr");
        android = node->add_component<KelvosKVADSDKAndroid>();
    }

    // Shows one ad answered by `script`, runs the frames that deliver it.
    void show(bool video, std::vector<AdSdkMessage> script) {
        // The script is captured by copy because the lambda stays on the bridge after show has
        // returned, when the parameter no longer exists.
        bridge->script = [script](const std::string&) { return script; };
        auto success = [this] { ++successes; };
        auto fail = [this] { ++failures; };
        if (video) android->ShowRewardAd(success, fail);
        else android->ShowInterstitial(success, fail);
        frames(2);
    }

    KelvosKVADSDKAndroid* android;
    // Counted up by the callbacks that show passes in; a test that shows several ads sets both
    // back to zero before each one.
    int successes = 0, failures = 0;
};

// A shown ad may settle once: the first close or failure decides, and later ones find nothing left
// to run. Two closes then a failure therefore count 1 success and 0 failures, while a failure then
// a close counts 0 and 1. All cases run on one back-end, so whatever "close missing" leaves behind
// must not add to the count of "reordered" after it.
TEST_F(AdBridgeTest, MessageOrdersOfTheSdkRunOneCallbackAtMost) {
    using Messages = std::vector<AdSdkMessage>;
    auto standard = shown_ad_messages("video", true);
    auto skipped = shown_ad_messages("video", false);
    Messages twice = standard;
    // Inserting before the last message keeps the ending in place: 0 1 2 3 4 becomes 0 1 2 3 3 4,
    // with 3 as the close.
    twice.insert(twice.end() - 1, standard[3]);  // the close repeated
    Messages no_close{standard[0], standard[1], standard[2], standard[4]};
    // The close comes first here and message 0, the one that pauses, only after it; the reward
    // must still run once and the game must not stay paused.
    Messages reordered{standard[3], standard[1], standard[0], standard[2], standard[4]};
    // The third field is the ad kind. Left empty, the close still settles the video that is
    // waiting.
    Messages unnamed{{"KVADHostMgr", "onADCloseCallback", ""}};
    Messages fail_then_close{{"KVADHostMgr", "onShowFailedCallback", "video"}, standard[3]};
    Messages close_twice_then_fail{standard[3], standard[3], {"KVADHostMgr", "onShowFailedCallback", "video"}};
    struct Case {
        const char* what;
        bool video;
        Messages script;
        int successes, failures;
    };
    const Case cases[] = {
        {"watched video", true, standard, 1, 0},
        {"skipped video", true, skipped, 0, 1},
        {"interstitial", false, shown_ad_messages("interstitial", true), 1, 0},
        {"close repeated", true, twice, 1, 0},
        {"close missing", true, no_close, 0, 0},
        {"reordered", true, reordered, 1, 0},
        {"a close that names no kind", true, unnamed, 1, 0},
        {"failure then close", true, fail_then_close, 0, 1},
        {"two closes then a failure", true, close_twice_then_fail, 1, 0},
        {"nothing at all", true, {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        successes = failures = 0;
        show(c.video, c.script);
        EXPECT_EQ(successes, c.successes);
        EXPECT_EQ(failures, c.failures);
        // Checked for every script, also those with no close or no message at all: whatever the
        // SDK sends, the game must be running at normal speed afterwards.
        EXPECT_FALSE(KelvosSystem::IsGamePause());
        EXPECT_EQ(engine->get().time().time_scale(), 1);
    }
}

// The scale starts at 0.5 so that restoring it can be told from setting it to 1. The first pause
// has to remember 0.5 and set 0; if the second one stored the scale again it would remember 0, and
// the game would stay frozen after the ad.
TEST_F(AdBridgeTest, TheGameIsPausedUnderTheAdAndASecondPauseChangesNothing) {
    engine->get().time().set_time_scale(0.5f);
    auto m = shown_ad_messages("video", true);
    bridge->script = [m](const std::string&) {
        // The script ends while the ad is still up, which lets the paused state be observed before
        // the close is posted by hand.
        return std::vector<AdSdkMessage>{m[0], m[0], m[1]};
    };
    android->ShowRewardAd([this] { ++successes; }, [this] { ++failures; });
    frames(1);
    EXPECT_TRUE(KelvosSystem::IsGamePause());
    EXPECT_EQ(engine->get().time().time_scale(), 0);
    auto& native = engine->get().native_messages();
    native.post("KVADHostMgr", "onADCloseCallback", "video");
    native.post("KelvosAdMgr", "SEND_GAME_LIVE");
    frames(1);
    EXPECT_EQ(successes, 1);
    EXPECT_FALSE(KelvosSystem::IsGamePause());
    EXPECT_EQ(engine->get().time().time_scale(), 0.5f);
}

TEST_F(AdBridgeTest, EachAdsMessagesRunOnlyItsOwnCallbacks) {
    int interstitialSuccess = 0;
    bridge->script = [](const std::string&) { return std::vector<AdSdkMessage>{}; };
    android->ShowInterstitial([&] { ++interstitialSuccess; }, [] {});
    android->ShowRewardAd([this] { ++successes; }, [this] { ++failures; });
    auto& native = engine->get().native_messages();
    native.post("KVADHostMgr", "onADCloseCallback", "interstitial");
    frames(1);
    EXPECT_EQ(successes, 0);
    EXPECT_EQ(interstitialSuccess, 1);
    native.post("KVADHostMgr", "onADCloseCallback", "video");
    frames(1);
    EXPECT_EQ(successes, 1);
    EXPECT_FALSE(KVADSDK::Instance().HasPendingCallbacks());
}

// An interstitial asked for while a rewarded video plays (the wait view's,
// as the watch button is pressed) is refused at once and never reaches the
// bridge; the video then pays once when watched to its end, never when
// skipped.
TEST_F(AdBridgeTest, AnInterstitialAskedForDuringAVideoIsRefusedAndTheVideoStillPaysOnce) {
    for (bool watched : {true, false}) {
        SCOPED_TRACE(watched ? "watched" : "skipped");
        successes = failures = 0;
        auto video = shown_ad_messages("video", watched);
        bridge->script = [](const std::string&) { return std::vector<AdSdkMessage>{}; };
        android->ShowRewardAd([this] { ++successes; }, [this] { ++failures; });
        const size_t callsBefore = bridge->methods().size();
        int interstitialFailures = 0;
        android->ShowInterstitial([] {}, [&] { ++interstitialFailures; });
        EXPECT_EQ(interstitialFailures, 1);
        EXPECT_EQ(bridge->methods().size(), callsBefore);
        auto& native = engine->get().native_messages();
        for (const AdSdkMessage& m : video) native.post(m.object, m.method, m.arg);
        frames(2);
        EXPECT_EQ(successes, watched ? 1 : 0);
        EXPECT_EQ(failures, watched ? 0 : 1);
        EXPECT_FALSE(KVADSDK::Instance().HasPendingCallbacks());
    }
}

TEST_F(AdBridgeTest, ARequestTheBridgeRefusesLeavesNothingWaiting) {
    bridge->fail_calls = true;
    EXPECT_THROW(android->ShowRewardAd([] {}, [] {}), engine::android::AndroidJavaException);
    EXPECT_FALSE(KVADSDK::Instance().HasPendingCallbacks());
    bridge->fail_calls = false;
    int interstitials = 0;
    bridge->script = [&](const std::string&) {
        ++interstitials;
        return shown_ad_messages("interstitial", true);
    };
    android->ShowInterstitial([] {}, [] {});
    EXPECT_EQ(interstitials, 1) << "no video holds the interstitial back";
}

TEST_F(AdBridgeTest, RequestsCallTheBridgeByNameWithTheirArguments) {
    android->SetBannerLayout(KelvosAdBannerGravity::TOP, 320, 50);
    android->SetBannerLayout(KelvosAdBannerGravity::BOTTOM, 320, 50);
    // A gravity outside the two named ones gets the same 87 as BOTTOM.
    android->SetBannerLayout(static_cast<KelvosAdBannerGravity>(3), 1, 1);
    android->ShowBanner();
    android->HideBanner();
    android->ReportCustomEvent("e1", std::nullopt);
    android->ReportCustomEvent("e2", std::map<std::string, std::string>{{"k", "v"}});
    std::vector<std::pair<std::string, engine::android::JavaArgs>> calls;
    // Entries whose method begins with "static:" are left out, so that the count of 7 and the
    // indexes below cover just the requests made here.
    for (auto& c : bridge->calls)
        if (!c.method.starts_with("static:")) calls.emplace_back(c.method, c.args);
    ASSERT_EQ(calls.size(), 7u);
    EXPECT_EQ(calls[0].first, "setBannerLayoutGravity");
    EXPECT_EQ(calls[0].second.at(0).as_int(), 48);
    EXPECT_EQ(calls[1].second.at(0).as_int(), 87);
    EXPECT_EQ(calls[2].second.at(0).as_int(), 87);
    EXPECT_EQ(calls[3].first, "showBannerAd");
    EXPECT_EQ(calls[4].first, "hideBannerAd");
    // An event without parameters still passes a second argument, an empty string; with parameters
    // it is the map written as a JSON object.
    EXPECT_EQ(calls[5].second.at(1).as_string(), "");
    EXPECT_EQ(calls[6].second.at(1).as_string(), R"({"k":"v"})");
}

// A failed start leaves m_bInitialized false, so the next Init tries again; after a success a
// further Init does nothing. Of the three calls here just the middle one shows up in methods().
TEST_F(AdBridgeTest, InitReachesTheSdkOnceAndABridgeErrorIsLoggedNotRaised) {
    bridge->fail_calls = true;
    engine::LogCapture log;
    EXPECT_NO_THROW(android->Init());
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "[KelvosKVADSDKAndroid::Init]"));
    EXPECT_FALSE(android->m_bInitialized);
    bridge->fail_calls = false;
    android->Init();
    android->Init();
    EXPECT_EQ(bridge->methods(), std::vector<std::string>{"initialize"});
    // Other requests let the error reach their caller.
    bridge->fail_calls = true;
    EXPECT_THROW(android->ShowBanner(), engine::android::AndroidJavaException);
}

TEST_F(AdBridgeTest, TheBridgeObjectIsOneKeptComponentAndASecondDestroysItself) {
    KVADSDK& sdk = KVADSDK::Instance();
    EXPECT_EQ(&KVADSDK::Instance(), &sdk);
    EXPECT_EQ(sdk.node().name(), "KVADHostMgr");
    EXPECT_TRUE(engine->get().tree().kept(&sdk.node()));
    EXPECT_TRUE(KVADSDK::Initialized());
    engine::Node* second = engine->get().tree().create_node("Other");
    second->add_component<KVADSDK>();
    // The frame gives the second component time to go before the tree is searched for the one that
    // remains.
    frames(1);
    EXPECT_EQ(engine->get().tree().find_object_of_type<KVADSDK>(), &sdk);
    EXPECT_EQ(&KVADSDK::Instance(), &sdk);
}

// The stub answers inside the call, so no frames are run. The first request has no success
// callback, which the stub must tolerate; the 2 successes come from the other two requests.
TEST_F(ServicesTest, TheStubGrantsAtOnceAndNeverFails) {
    engine::Node* node = engine->get().tree().create_node("KelvosAdMgr");
    auto* stub = node->add_component<KelvosAdPCStub>();
    int successes = 0, failures = 0;
    stub->ShowRewardAd(nullptr, [&] { ++failures; });
    stub->ShowRewardAd([&] { ++successes; }, [&] { ++failures; });
    stub->ShowInterstitial([&] { ++successes; }, [&] { ++failures; });
    EXPECT_EQ(successes, 2);
    EXPECT_EQ(failures, 0);
    EXPECT_TRUE(stub->IsVideoAdAvaliable());
}

}  // namespace services_tests
