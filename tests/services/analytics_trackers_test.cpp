#include "services/analytics/kelvos_tracker_mgr.h"
#include "services/analytics/kelvos_tracker_td.h"
#include "services/analytics/kelvos_tracker_tenjin.h"
#include "engine/io/resources.h"
#include "framework/system/kv_app_state.h"
#include "tests/services/services_fixture.h"

namespace services_tests {

using namespace com::tavrin::kelvos;
using engine::platform::RuntimePlatform;
using engine::platform::ScopedRuntimePlatform;

using TrackersTest = ServicesTest;

TEST_F(TrackersTest, RegisteringATrackerTwiceKeepsOneAndTheChannelDefaultsWithoutTrackers) {
    AddonBroadcast broadcast;
    EXPECT_EQ(broadcast.GetChannelID(), "tamsel8");
    KelvosTrackerTD& first = broadcast.RegisterAddon<KelvosTrackerTD>();
    // A second registration of the same type returns the tracker that is already there, not a new
    // one.
    EXPECT_EQ(&broadcast.RegisterAddon<KelvosTrackerTD>(), &first);
    EXPECT_EQ(broadcast.addons.size(), 1u);
}

TEST_F(TrackersTest, OffAndroidTheChannelIsTheDefaultAndTheSdkIsNeverCalled) {
    for (RuntimePlatform p : {RuntimePlatform::Editor, RuntimePlatform::IPhonePlayer, RuntimePlatform::Other}) {
        ScopedRuntimePlatform scope(p);
        KelvosTrackerTD td;
        td.Init();
        EXPECT_EQ(td.GetChannelID(), "tamsel8");
        EXPECT_FALSE(td.m_bInitialized);
    }
    // Checked once after the loop, which covers all three platforms together.
    EXPECT_TRUE(analytics->records().empty());
}

// A bad or absent configuration does not stop the session: it is started with null ids. A file
// without a channel still counts as loaded, and just the channel is null. The array case holds
// valid JSON with braces in it, yet fails because the outermost value is not an object.
TEST_F(TrackersTest, InitStartsTheSessionFromTheConfigurationWhateverItHolds) {
    struct Case {
        const char* what;
        std::optional<std::string> file;
        const char* logged;
        nlohmann::json app, channel;
    };
    const Case cases[] = {
        {"good", R"({"AnalyticsAppID":"APP","AnalyticsChannelID":"chan9"})", "Load QConfigFile... ok", "APP", "chan9"},
        {"no channel", R"({"AnalyticsAppID":"APP"})", "Load QConfigFile... ok", "APP", nullptr},
        {"no braces", "AnalyticsAppID=APP", "Load QConfigFile... failed", nullptr, nullptr},
        {"braces but not JSON", "{AnalyticsAppID: APP,}", "Load QConfigFile... failed", nullptr, nullptr},
        {"an array in braces", R"([{"AnalyticsAppID":"APP"}])", "Load QConfigFile... failed", nullptr, nullptr},
        {"missing", std::nullopt, "Load QConfigFile... failed", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        utils->files.clear();
        if (c.file) utils->files["TDConf.json"] = *c.file;
        analytics->write_file = false;
        // Records of earlier cases stay in the list, so the position is remembered and just the
        // tail is looked at.
        auto before = analytics->records().size();
        engine::LogCapture log;
        KelvosTrackerTD td;
        td.Init();
        td.Init();
        EXPECT_TRUE(log.contains(c.logged));
        auto records = std::vector(analytics->records().begin() + before, analytics->records().end());
        // Three records, not six: the second Init sends nothing.
        ASSERT_EQ(records.size(), 3u);
        EXPECT_EQ(records[0]["type"], "exception_reporting");
        EXPECT_EQ(records[1]["type"], "session");
        EXPECT_EQ(records[1]["app_id"], c.app);
        EXPECT_EQ(records[1]["channel_id"], c.channel);
        EXPECT_EQ(records[2]["account_id"], "android0A1B2C3D");
        EXPECT_EQ(records[2]["name"], "anonymous");
        EXPECT_EQ(td.userId, "android0A1B2C3D");
        // On Android a channel absent from the file gives no value; the default "tamsel8" is not
        // put in its place.
        EXPECT_EQ(td.GetChannelID(), c.channel.is_null() ? std::nullopt : std::optional<std::string>(c.channel));
    }
}

// Banner and interstitial keep one parameter name and send 1 or 0 as its value. A failed video
// instead changes the name to ad_video_show_fail and sends 1.
TEST_F(TrackersTest, EachAdKindSendsOneAdEventWithItsLabelAndParameter) {
    struct Case {
        ADAnalyticsType type;
        bool success;
        const char* label;
        const char* parameter;
        int value;
    };
    const Case cases[] = {
        {ADAnalyticsType::BANNER, true, "banner", "ad_banner_show_success", 1},
        {ADAnalyticsType::BANNER, false, "banner", "ad_banner_show_success", 0},
        {ADAnalyticsType::INST, true, "inst", "ad_inst_show_success", 1},
        {ADAnalyticsType::INST, false, "inst", "ad_inst_show_success", 0},
        {ADAnalyticsType::VIDEO, true, "video", "ad_video_show_success", 1},
        {ADAnalyticsType::VIDEO, false, "video", "ad_video_show_fail", 1},
    };
    KelvosTrackerTD td;
    for (const Case& c : cases) {
        td.OnRecordAdEvent(c.type, c.success);
        auto sent = events();
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.back()["event_id"], "adevent");
        EXPECT_EQ(sent.back()["label"], c.label);
        EXPECT_EQ(sent.back()["parameters"], (nlohmann::json{{c.parameter, c.value}}));
    }
    // A type outside the known kinds sends nothing, so the total stays at the 6 events of the
    // table.
    td.OnRecordAdEvent(static_cast<ADAnalyticsType>(7), true);
    EXPECT_EQ(events().size(), std::size(cases));
}

// InitAllSystem may be called again without harm: the second call must not open another session.
TEST_F(TrackersTest, InitAllSystemStartsTheTrackerServiceOnceUnderItsName) {
    utils->files["TDConf.json"] = R"({"AnalyticsAppID":"APP","AnalyticsChannelID":"chan9"})";
    KelvosSystem::InitAllSystem();
    KelvosSystem::InitAllSystem();
    KelvosTrackerMgr& mgr = KelvosTrackerMgr::Instance();
    EXPECT_TRUE(mgr.isInit);
    EXPECT_EQ(mgr.node().name(), "KelvosTrackerMgr");
    EXPECT_EQ(mgr.GetChannelID(), "chan9");
    int sessions = 0;
    // The comparison adds 1 for a session record and 0 for another.
    for (auto& r : analytics->records()) sessions += r["type"] == "session";
    EXPECT_EQ(sessions, 1);
}

TEST_F(TrackersTest, AnSdkThatRaisesIsLoggedAndTheStartUpGoesOn) {
    // While this object lives, the SDK's class name leads to no class, so calls to it raise. The
    // tracker has to catch that both at the start and later, when an event is recorded after the
    // failed start.
    engine::android::ScopedJavaClass missing(platform::AnalyticsSdkNative::kClassName, nullptr);
    engine::LogCapture log;
    KelvosTrackerTD td;
    EXPECT_NO_THROW(td.Init());
    EXPECT_NO_THROW(td.OnRecordAdEvent(ADAnalyticsType::BANNER, true));
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "[KelvosTrackerTD] startSession"));
}

// The attribution SDK's native class, recording its calls.
class FakeAttribution : public engine::android::JavaClass {
public:
    std::vector<std::string> keys;
    std::string class_name() const override { return KelvosTrackerTenjin::SDK_CLASS; }
    engine::android::JavaValue call_static(const std::string& method, const engine::android::JavaArgs& args) override {
        if (method != "connect") engine::android::throw_no_such_method(class_name(), method);
        keys.push_back(args.at(0).as_string());
        return {};
    }
};

TEST_F(TrackersTest, TheAttributionTrackerIsNotRegisteredButWorksWhenItIs) {
    auto sdk = std::make_shared<FakeAttribution>();
    engine::android::ScopedJavaClass scope(KelvosTrackerTenjin::SDK_CLASS, sdk);
    EXPECT_EQ(KelvosTrackerMgr::Instance().GetPlugin().addons.size(), 1u);

    auto file = engine::Resources::LoadText(KelvosTrackerTenjin::CONFIG_RESOURCE);
    ASSERT_TRUE(file) << "the application carries the tracker's configuration";
    const std::string key = nlohmann::json::parse(*file).at("AnalyticsApiKey");

    AddonBroadcast broadcast;
    broadcast.RegisterAddon<KelvosTrackerTenjin>();
    EXPECT_EQ(broadcast.GetChannelID(), "googleplay");
    broadcast.Init();
    broadcast.Init();
    EXPECT_EQ(sdk->keys, std::vector<std::string>{key});

    // Every return to the foreground connects again, under its binding name.
    engine->get().background(5);
    EXPECT_EQ(sdk->keys, (std::vector<std::string>{key, key}));
    com::tavrin::kelvos::KVAppState::Instance().UnBindEvent(KelvosTrackerTenjin::REFOCUS_BINDING);
    engine->get().background(5);
    EXPECT_EQ(sdk->keys.size(), 2u);
}

TEST_F(TrackersTest, TheAttributionTrackerTakesItsBindingAwayWithIt) {
    auto sdk = std::make_shared<FakeAttribution>();
    engine::android::ScopedJavaClass scope(KelvosTrackerTenjin::SDK_CLASS, sdk);
    {
        KelvosTrackerTenjin tracker;
        tracker.Init();
    }
    engine->get().background(5);
    EXPECT_EQ(sdk->keys.size(), 1u);
}

}  // namespace services_tests
