#include <gtest/gtest.h>

#include <filesystem>

#include "app/registration.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/net/http_client.h"
#include "engine/platform/android_bridge.h"
#include "engine/platform/platform_identity.h"
#include "engine/platform/url_opener.h"
#include "engine/render/image_codec.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_tree.h"
#include "framework/events/game_event_mgr.h"
#include "framework/native/kv_core_utils.h"
#include "framework/prefs/xplayer_prefs.h"
#include "framework/system/kelvos_system.h"
#include "platform/pgk_region_detection.h"
#include "protection/play_guard_core.h"
#include "protection/play_guard_kit.h"
#include "services/ads/game_ad_manager.h"
#include "services/ads/kelvos_ad_mgr.h"
#include "services/publisher/gview_button.h"
#include "services/publisher/simple_webview.h"
#include "services/publisher/tamsel_rec.h"
#include "tests/support/fake_https_server.h"
#include "tests/support/test_engine.h"
#include "tests/support/pictures.h"

namespace {

using namespace std::chrono_literals;
namespace kv = com::tavrin::kelvos;
using com::tavrin::kvguard::PlayGuardCore;
using com::tavrin::kvguard::PlayGuardKit;

// The shipped native utility class, with the publisher's server pointed at
// the local fake.
class PublisherAtFake : public engine::android::JavaClass {
public:
    PublisherAtFake(std::shared_ptr<engine::android::JavaClass> shipped, std::string server)
        : shipped_(std::move(shipped)), server_(std::move(server)) {}
    std::string class_name() const override { return kv::KVCoreUtils::JAVA_CLASS; }
    engine::android::JavaValue call_static(const std::string& method, const engine::android::JavaArgs& args) override {
        // The size is tested before args[1] is read, so calls with fewer arguments go straight to
        // the shipped class.
        if (method == "readTextFileFromAssets" && args.size() == 2 && args[1].as_string() == "PublisherConf.json")
            return std::string(R"({"AdServer":")" + server_ + "\"}");
        return shipped_->call_static(method, args);
    }

private:
    std::shared_ptr<engine::android::JavaClass> shipped_;
    std::string server_;
};

// Starts of the shipped game on one data folder, outside China, each a new
// run of the program.
class ShippedGameLaunches : public ::testing::Test {
protected:
    ShippedGameLaunches() : fake(certs.path()) {
        app::register_all_types();
        fake.server().Get("/ads/", [this](const httplib::Request& req, httplib::Response& res) {
            fake.note(req);
            res.set_content(R"({"Items":[{"Link":"https://shop.example/game","Image":")" + fake.url("/pic.png") + "\"}]}",
                            "application/json");
        });
        fake.server().Get("/pic.png", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(testing_support::png_of(400, 300, 120), "image/png");
        });
        fake.start();
        auto shipped = engine::android::AndroidRuntime::instance().find(kv::KVCoreUtils::JAVA_CLASS);
        utils_scope.emplace(kv::KVCoreUtils::JAVA_CLASS, std::make_shared<PublisherAtFake>(shipped, fake.url("")));
        region_scope.emplace(platform::PGKRegionDetection::kClassName,
                             std::make_shared<platform::PGKRegionDetection>("US"));
        engine::platform::UrlOpener::instance().clear();
    }
    ~ShippedGameLaunches() override {
        end_run();
        engine::platform::UrlOpener::instance().clear();
    }

    void end_run() {
        // The game goes before the statics are reset, because its components still use them while
        // they are destroyed: TamselRec::on_destroy reads _rec.
        if (game) {
            game->get().quit();
            game.reset();
        }
        // Clears counted_, without which the next launch in this process would not be counted. The
        // number stored in the data folder stays.
        TamselRec::ResetStatics();
        PlayGuardKit::Reset();
        kv::XPlayerPrefs::Unload();
        GameAdManager::ResetStatics();
        kv::KelvosAdMgr::ForgetConfig();
        kv::KelvosSystem::Reset();
        kv::GameEventMgr::Instance().CleanUpAll();
    }
    void launch() {
        end_run();
        // A new capture for each launch, made before the engine, so it sees the start-up messages
        // and a check cannot match a line of an earlier run.
        capture = std::make_unique<engine::LogCapture>();
        game = std::make_unique<testing_support::TestEngine>(data.path());
        app::install_systems(game->get());
        engine::install_http_client(game->get()).add_certificate_authority(fake.ca_file().string());
        // A failed ASSERT leaves only launch(), not the test that called it.
        ASSERT_TRUE(game->get().scenes().load_scene(game->get().scenes().build_list().front()));
    }
    // Runs frames, letting requests settle on the way.
    void run(double seconds) {
        for (double t = 0; t < seconds; t += 0.1) {
            // Waits in real time, up to two seconds, before game time moves on, so that simulated
            // seconds do not outrun a reply.
            engine::HttpClient::instance().wait_until_settled(2s);
            game->seconds(0.1);
        }
    }
    SimpleWebview* panel() { return game->get().tree().find_object_of_type<SimpleWebview>(true); }
    size_t panel_requests() const {
        size_t n = 0;
        // Adds one for each match. The address made by TamselAdAdc::AdcInfoAddress has no "v"
        // parameter, so such a request would not be counted.
        for (auto& r : fake.requests()) n += r.find("&v=2") != std::string::npos;
        return n;
    }

    // Members are built in the order of declaration, and fake takes its path from certs, so certs
    // has to stay above it.
    testing_support::TempDir certs{"shipped-certs"};
    testing_support::TempDir data{"shipped-data"};
    testing_support::FakeHttpsServer fake;
    std::optional<engine::android::ScopedJavaClass> utils_scope;
    std::optional<engine::android::ScopedJavaClass> region_scope;
    std::unique_ptr<engine::LogCapture> capture;
    std::unique_ptr<testing_support::TestEngine> game;
};

TEST_F(ShippedGameLaunches, TheBootstrapRunsAndTheThirdLaunchOpensThePanel) {
    launch();
    run(1);
    EXPECT_TRUE(capture->contains("GameAdManager init"));
    EXPECT_NE(TamselRec::Instance(), nullptr);
    // About 5.8 seconds have passed by now, just short of FCM_DELAY; the next 0.4 go beyond it.
    run(4.8);
    EXPECT_FALSE(PlayGuardKit::isinitialized) << "before six seconds";
    run(0.4);
    ASSERT_TRUE(PlayGuardKit::isinitialized);
    EXPECT_TRUE(PlayGuardCore::getInstance().isForeignMode());
    // The count comes COUNTER_DELAY, two seconds, after the login that follows the kit's start, so
    // at about 8 seconds; this run reaches about 8.7.
    run(2.5);
    EXPECT_TRUE(capture->contains("app start times1"));
    std::filesystem::path file;
    for (auto& entry : std::filesystem::recursive_directory_iterator(data.path()))
        if (entry.path().filename() == kv::XPlayerPrefs::SaveFileName) file = entry.path();
    ASSERT_FALSE(file.empty()) << "xplayerprefs.sav written";
    EXPECT_EQ(panel_requests(), 0u);

    launch();
    // Nine seconds cover the six before the kit starts and the two before the count, with one to
    // spare.
    run(9);
    EXPECT_TRUE(capture->contains("app start times2"));
    // The second launch reads 1 and computes 2, which TryRateStars still leaves without a prompt
    // or panel.
    EXPECT_EQ(panel_requests(), 0u);

    launch();
    run(9);
    EXPECT_TRUE(capture->contains("app start times3"));
    // The stored 2 becomes 3, the first count that opens the panel. This is an ASSERT because
    // back() on an empty list would be undefined.
    ASSERT_EQ(panel_requests(), 1u);
    EXPECT_NE(fake.requests().back().find("&p=android&v=2"), std::string::npos);
    ASSERT_NE(panel(), nullptr);
    auto* contents = panel()->ItemContents.get();
    // The fake's reply lists one item, so one child is expected; the ASSERT also protects the
    // child(0) below.
    ASSERT_TRUE(contents && contents->child_count() == 1);
    engine::Node* item = contents->child(0);
    EXPECT_TRUE(item->active_in_hierarchy());
    EXPECT_EQ(item->rect().size_delta.y, 600);
    engine::Input::instance().tap(*item);
    // The tap needs a frame to reach the item before its effect can be checked.
    game->frames(1);
    // The opener was cleared in the constructor, so equality with a single entry also shows that
    // the two earlier launches opened nothing.
    EXPECT_EQ(engine::platform::UrlOpener::instance().requests(), std::vector<std::string>{"https://shop.example/game"});
}

}  // namespace
