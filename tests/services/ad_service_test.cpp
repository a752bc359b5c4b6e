/*
 * Checks the two layers above the ad back-ends. KelvosAdMgr picks a back-end for banner,
 * interstitial and video from a configuration and the running platform; GameAdManager is the
 * facade the game calls, adding tracker reports, an alert, settings fetched from a server and
 * interstitial timing. Its interval and counter are static and the interval is also kept in the
 * preferences, so tests that depend on them set or reset them first. Requests go to a scripted
 * bridge or a local HTTPS server, and their answers take effect once frames have run.
 */
#include "engine/engine.h"
#include "engine/net/http_client.h"
#include "engine/scene/node.h"
#include "services/ads/kelvos_ad_pc_stub.h"
#include "services/ads/kelvos_kvadsdk_android.h"
#include "services/analytics/kelvos_tracker_mgr.h"
#include "tests/services/services_fixture.h"
#include "tests/support/fake_https_server.h"

namespace services_tests {

using namespace com::tavrin::kelvos;
using namespace com::tavrin::kelvos::plugin;
using engine::platform::RuntimePlatform;
using engine::platform::ScopedRuntimePlatform;

using AdServiceTest = ServicesTest;

// Takes plain integers so that tests can also pass values the enum does not name. In the tests
// below 1 leads to the Android back-end, while 0 and 5 lead to the stub.
ScriptableKVADConfig config_with(int banner, int inst, int video) {
    ScriptableKVADConfig c;
    c.AndroidBannerPlatform = static_cast<ScriptableKVADConfig::E_AndroidAdPlatform>(banner);
    c.AndroidInstPlatform = static_cast<ScriptableKVADConfig::E_AndroidAdPlatform>(inst);
    c.AndroidVideoPlatform = static_cast<ScriptableKVADConfig::E_AndroidAdPlatform>(video);
    return c;
}

// No value stands for the missing asset. The stub's start is logged 3 times, once per ad kind,
// although the kinds share one component; 6 would mean that the second Init had run again.
TEST_F(AdServiceTest, WithTheAssetMissingOneStubServesAllThreeKindsAndStartsThreeTimes) {
    KelvosAdMgr::SetConfig(std::nullopt);
    engine::LogCapture log;
    KelvosAdMgr& ads = KelvosAdMgr::Instance();
    ads.Init();
    ads.Init();
    EXPECT_EQ(ads.node().name(), "KelvosAdMgr");
    EXPECT_EQ(ads.node().get_components<KelvosAdPCStub>().size(), 1u);
    EXPECT_EQ(ads.node().get_component<KelvosKVADSDKAndroid>(), nullptr);
    EXPECT_EQ(log.count("[KelvosAdPCStub::Init] Init KelvosAdPCStub"), 3u);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "Ad config ScriptableKVADConfig not found"));
}

// Here too the back-end is shared by the three kinds, but the SDK hears a single "initialize",
// because the back-end lets just the first start through.
TEST_F(AdServiceTest, WithEverySettingAtOneOneAndroidBackEndStartsTheSdkOnce) {
    KelvosAdMgr::SetConfig(config_with(1, 1, 1));
    KelvosAdMgr& ads = KelvosAdMgr::Instance();
    ads.Init();
    EXPECT_EQ(ads.node().get_components<KelvosKVADSDKAndroid>().size(), 1u);
    EXPECT_EQ(&ads.GetBannerPlugin(), &ads.GetRewardPlugin());
    EXPECT_EQ(bridge->methods(), std::vector<std::string>{"initialize"});
}

TEST_F(AdServiceTest, EachKindFollowsItsOwnSettingAndTheEditorAlwaysTakesTheStub) {
    KelvosAdMgr::SetConfig(config_with(1, 0, 5));
    KelvosAdMgr& ads = KelvosAdMgr::Instance();
    EXPECT_NE(dynamic_cast<KelvosKVADSDKAndroid*>(&ads.GetBannerPlugin()), nullptr);
    EXPECT_NE(dynamic_cast<KelvosAdPCStub*>(&ads.GetInstPlugin()), nullptr);
    EXPECT_NE(dynamic_cast<KelvosAdPCStub*>(&ads.GetRewardPlugin()), nullptr);
    EXPECT_EQ(ads.instAdTemplateTemplate.get(), &ads.GetInstPlugin());
    // The banner setting is still 1 and its getter has already returned the Android back-end, so
    // the choice has to be made again on each call and not kept from the first one.
    ScopedRuntimePlatform editor(RuntimePlatform::Editor);
    EXPECT_NE(dynamic_cast<KelvosAdPCStub*>(&ads.GetBannerPlugin()), nullptr);
}

// No configuration is set here, so GetConfig has to come up with the packaged one. An unknown ad
// name yields no value, not an empty id.
TEST_F(AdServiceTest, ThePackagedAssetChoosesTheNativeSdkAndCarriesTheAdUnitIds) {
    const auto& config = KelvosAdMgr::GetConfig();
    ASSERT_TRUE(config);
    EXPECT_EQ(config->AndroidVideoPlatform, ScriptableKVADConfig::E_AndroidAdPlatform::KVADSDK);
    EXPECT_EQ(config->GetAdConfigureID("VIDEO"), "desktop-video");
    EXPECT_EQ(config->GetAdConfigureID("none"), std::nullopt);
}

// The facade over the Android back-end and the scripted bridge.
class GameAdManagerTest : public ServicesTest {
protected:
    // The tracker configuration is put in place before the tracker manager starts, because
    // starting is what reads it.
    GameAdManagerTest() {
        KelvosAdMgr::SetConfig(config_with(1, 1, 1));
        utils->files["TDConf.json"] = R"({"AnalyticsAppID":"APP","AnalyticsChannelID":"chan9"})";
        KelvosTrackerMgr::Instance().Init();
    }
    GameAdManager& facade() { return GameAdManager::Instance(); }
    // Labels of the tracker events so far, in the order they were sent.
    std::vector<std::string> labels() const {
        std::vector<std::string> out;
        for (auto& e : events()) out.push_back(e["label"]);
        return out;
    }
};

// The kinds are reported at different moments: a banner as soon as it is requested, an
// interstitial or a video after the frames that deliver its close. That is why the label count
// stays at 1 right after ShowInterstitial and reaches 3 at the end.
TEST_F(GameAdManagerTest, ShownAdsReachTheTrackersPerKind) {
    facade().Init();
    facade().ShowBanner();
    EXPECT_EQ(labels(), std::vector<std::string>{"banner"});
    facade().ShowInterstitial();
    EXPECT_EQ(labels().size(), 1u) << "an interstitial counts once closed";
    frames(2);
    int rewarded = 0, failed = 0;
    facade().ShowVideo([&] { ++rewarded; }, [&] { ++failed; });
    frames(2);
    EXPECT_EQ(rewarded, 1);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(labels(), (std::vector<std::string>{"banner", "inst", "video"}));
    EXPECT_EQ(events().back()["parameters"], (nlohmann::json{{"ad_video_show_success", 1}}));
    EXPECT_TRUE(utils->alerts.empty());

    // A video the SDK cannot show fails without a report.
    bridge->script = platform::failed_ad_messages;
    // Just the failure callback runs; the label count staying at 3 shows that no event was sent
    // for it.
    facade().ShowVideo([&] { ++rewarded; }, [&] { ++failed; });
    frames(1);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(labels().size(), 3u);
}

TEST_F(GameAdManagerTest, WithoutAVideoReadyTheAlertShowsAdsAreRequestedAndTheFailureRuns) {
    struct NotReady : GameAdManager::BackEnd {
        int videos = 0;
        bool IsVideoAdAvaliable() override { return false; }
        void ShowRewardAd(GameAdManager::Action, GameAdManager::Action) override { ++videos; }
        void ShowInterstitial(GameAdManager::Action, GameAdManager::Action) override {}
        void ShowBanner() override {}
        void HideBanner() override {}
    };
    auto owned = std::make_unique<NotReady>();
    // The facade takes ownership in the next step, so a plain pointer is kept to read the counter;
    // it is valid as long as the facade holds this back-end.
    NotReady* backEnd = owned.get();
    facade().set_back_end(std::move(owned));
    facade().Init();
    engine::LogCapture log;
    int rewarded = 0, failed = 0;
    facade().ShowVideo([&] { ++rewarded; }, [&] { ++failed; });
    // The failure runs within ShowVideo, with no frame in between, and the back-end is never asked
    // to show the video.
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(rewarded, 0);
    EXPECT_EQ(backEnd->videos, 0);
    ASSERT_EQ(utils->alerts.size(), 1u);
    EXPECT_EQ(utils->alerts[0].first, "网络错误");
    EXPECT_EQ(utils->alerts[0].second, "暂时无法显示广告，请稍后重试");
    EXPECT_TRUE(log.contains("GameAdManager RequestAds"));
}

TEST_F(GameAdManagerTest, BeforeInitRequestsAreRefusedAndInterstitialsOnlyLogged) {
    engine::LogCapture log;
    facade().RequestAds();
    facade().ShowInterstitial();
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "GameAdManager is not init, return"));
    // One line from each of the two calls; neither reaches the bridge.
    EXPECT_EQ(log.count("GameAdManager is not init, return"), 2u);
    EXPECT_TRUE(bridge->methods().empty());
}

// The whole text has to be a number, or the result is 0: "30s" gives 0, not 30, and a leading
// space is refused as well. A number too large for an int, such as 99999999999, also gives 0
// instead of a wrapped value.
TEST_F(GameAdManagerTest, ServerNumbersAreAnOptionalSignAndDigits) {
    const std::pair<const char*, int> cases[] = {
        {"30", 30}, {"+30", 30}, {"-5", -5}, {"0", 0}, {"", 0},   {" 30", 0},     {"30s", 0},
        {"3.5", 0}, {"0x1F", 0}, {"+", 0},   {"-", 0}, {"+-3", 0}, {"99999999999", 0},
    };
    for (auto [text, value] : cases) EXPECT_EQ(GameAdManager::ParseServerNumber(text), value) << text;
}

// Since unreadable text parses to 0, the test for a positive value covers both bad and zero
// settings: "12abc" becomes 0 and leaves the interval at 180, and "-30" parses but is not
// positive. Just "8" and "30" get through, and the interval is then stored too.
TEST_F(GameAdManagerTest, SettingsReplyChangesOnlyWhatIsPositive) {
    struct Case {
        const char* rate;
        const char* interval;
        int counter, instInterval;
        std::optional<int> stored;
    };
    const Case cases[] = {
        {"0", "0", 5, 180, std::nullopt},
        {"abc", "12abc", 5, 180, std::nullopt},
        {"-3", "-30", 5, 180, std::nullopt},
        {"8", "30", 8, 30, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rate) + "/" + c.interval);
        // The statics and the stored interval outlive one pass of the loop, so both are cleared to
        // bring back the 5 and 180 the cases start from.
        GameAdManager::ResetStatics();
        XPlayerPrefs::DeleteKey("inst_interval");
        SimpleWebview::WebAdInfo info;
        info.cfg_show_rate = c.rate;
        info.inst_interval = c.interval;
        info.fcm = false;
        facade().ApplyAdConfig(info);
        EXPECT_EQ(GameAdManager::InstCounter(), c.counter);
        EXPECT_EQ(GameAdManager::inst_interval, c.instInterval);
        EXPECT_FALSE(facade().fcm);
        if (c.stored) EXPECT_EQ(XPlayerPrefs::GetInt("inst_interval", -1), *c.stored);
        else EXPECT_FALSE(XPlayerPrefs::HasKey("inst_interval"));
    }
}

TEST_F(GameAdManagerTest, OneSettingsRequestAtATimeAndAFailureOnlyLogs) {
    testing_support::TempDir dir("adcfg");
    testing_support::FakeHttpsServer fake(dir.path());
    // Atomic because the handler counts on the server's thread while the test reads the value on
    // its own.
    std::atomic<int> requests{0};
    fake.server().Get("/ads/", [&](const httplib::Request&, httplib::Response& res) {
        ++requests;
        // The reply has a semicolon after the closing brace, which strict JSON does not allow; the
        // values 9 and 45 must be applied all the same.
        res.set_content(R"({"cfg_show_rate":"9","inst_interval":"45"};)", "application/json");
    });
    fake.start();
    utils->files["PublisherConf.json"] = R"({"AdServer":")" + fake.url("") + "\"}";
    auto& client = engine::install_http_client(engine->get());
    // The local server's certificate comes from its own authority, which the client must know
    // before the TLS connection can succeed.
    client.add_certificate_authority(fake.ca_file().string());

    facade().Init();
    facade().RequestAds();
    // Asked while a fetch is already under way, so it is dropped; the server sees 1 request in
    // all.
    facade().FetchAdConfig();
    EXPECT_TRUE(facade().fetchInFlight);
    client.wait_until_settled(std::chrono::seconds(5));
    // The reply is complete after the wait, and the frame lets it be applied before the values are
    // read.
    frames(1);
    EXPECT_EQ(requests.load(), 1);
    EXPECT_FALSE(facade().fetchInFlight);
    EXPECT_EQ(GameAdManager::InstCounter(), 9);
    EXPECT_EQ(XPlayerPrefs::GetInt("inst_interval"), 45);

    // A failed request only logs; the values stay.
    engine::LogCapture log;
    utils->files["PublisherConf.json"] = R"({"AdServer":"https://127.0.0.1:1"})";
    facade().FetchAdConfig();
    client.wait_until_settled(std::chrono::seconds(5));
    frames(1);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "[FetchAdConfig] ERROR Request Finished with Error! "));
    EXPECT_EQ(GameAdManager::InstCounter(), 9);
    // The flag must be cleared after a failure as well, or each later fetch would be turned away
    // as a second one.
    EXPECT_FALSE(facade().fetchInFlight);

    // Without a server nothing is asked and nothing is an error.
    utils->files["PublisherConf.json"] = "";
    // Drops the error logged by the failed request, so that the count of warnings and above covers
    // just the fetch without a server.
    log.clear();
    facade().FetchAdConfig();
    frames(1);
    EXPECT_TRUE(log.contains("[FetchAdConfig] no ad server configured"));
    EXPECT_EQ(log.count_at_least(engine::LogLevel::Warning), 0u);
    EXPECT_FALSE(facade().fetchInFlight);
}

// The first check starts the wait and answers false. A true answer starts it anew, a false one
// does not: with an interval of 10, the check after 5 seconds fails and the one 5.2 seconds later
// succeeds, since 10.2 have passed since the last true.
TEST_F(GameAdManagerTest, InterstitialTimeComesOncePerStoredInterval) {
    XPlayerPrefs::SetInt("inst_interval", 10);
    EXPECT_FALSE(facade().CheckInterstitialTime());
    engine->seconds(10.1);
    EXPECT_TRUE(facade().CheckInterstitialTime());
    EXPECT_FALSE(facade().CheckInterstitialTime());
    engine->seconds(5);
    EXPECT_FALSE(facade().CheckInterstitialTime());
    engine->seconds(5.2);
    EXPECT_TRUE(facade().CheckInterstitialTime());
}

TEST_F(GameAdManagerTest, HidingTheBannerForSecondsShowsItAgainAfterASecondMore) {
    facade().Init();
    // Forgets the calls made during Init, so the list holds just what hiding causes.
    bridge->calls.clear();
    facade().HideBannerForSeconds(2);
    EXPECT_TRUE(bridge->methods().empty());
    frames(2);
    EXPECT_EQ(bridge->methods(), std::vector<std::string>{"hideBannerAd"});
    // The banner returns after 2 + 1 = 3 seconds: at 2.9 there is still one call, and 0.2 later,
    // at 3.1, the second has come.
    engine->seconds(2.9);
    EXPECT_EQ(bridge->methods().size(), 1u);
    engine->seconds(0.2);
    EXPECT_EQ(bridge->methods(), (std::vector<std::string>{"hideBannerAd", "showBannerAd"}));
    // Bringing the banner back is not reported as a shown banner, unlike a call to ShowBanner.
    EXPECT_TRUE(events().empty());
}

}  // namespace services_tests
