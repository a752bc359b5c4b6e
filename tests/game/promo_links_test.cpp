#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "app/registration.h"
#include "engine/io/file_system.h"
#include "engine/io/packaged_assets.h"
#include "engine/io/preference_store.h"
#include "engine/net/http_client.h"
#include "engine/platform/android_bridge.h"
#include "platform/kv_core_utils_native.h"
#include "engine/platform/system_language.h"
#include "engine/platform/url_opener.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/animator.h"
#include "engine/ui/box_collider_2d.h"
#include "engine/ui/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/line_renderer.h"
#include "engine/ui/rigid_body.h"
#include "engine/ui/world_rect.h"
#include "game/flow/main_controller.h"
#include "game/flow/my_fade.h"
#include "game/promo/ad_banner.h"
#include "game/promo/app_init.h"
#include "game/promo/my_extention.h"
#include "game/promo/my_webview.h"
#include "game/promo/web_view_host.h"
#include "game/promo/review_manager.h"
#include "game/promo/utilitie.h"
#include "tests/game/flow_test_ads.h"
#include "tests/support/fake_https_server.h"
#include "tests/support/test_engine.h"

namespace fs = std::filesystem;
using engine::platform::UrlOpener;

namespace {

// Sets an environment variable for a scope and puts the old value back.
class ScopedEnv {
public:
    // The name is kept as a bare pointer and must outlive the object, as a string literal does.
    // The old value is copied into a string before setenv runs, because setenv may invalidate what
    // getenv returned.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value, 1);
    }
    ~ScopedEnv() {
        // An empty optional means the variable did not exist, so it is removed again; a variable
        // that was set but empty is put back as empty.
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// Looks the object up by class name in the process-wide runtime. The tests use the result without
// a null check, so the class must be registered there.
std::shared_ptr<platform::KVCoreUtilsNative> nativeUtils() {
    return engine::android::AndroidRuntime::instance().find_as<platform::KVCoreUtilsNative>(
        platform::KVCoreUtilsNative::kClassName);
}

class Links : public ::testing::Test {
protected:
    static void SetUpTestSuite() { app::register_all_types(); }
    // Both recorders still hold what earlier tests sent, and the tests below count entries from
    // zero.
    void SetUp() override {
        UrlOpener::instance().clear();
        nativeUtils()->clear_records();
    }
    testing_support::TestEngine te{"links"};
};

TEST_F(Links, TheSupportMailCarriesTheExactBodyPercentEncoded) {
    // The body names the language of the locale, so the locale is fixed here to make the expected
    // text independent of the machine.
    ScopedEnv lang("LC_ALL", "ja_JP.UTF-8");
    EXPECT_EQ(Utilitie::MailBody(),
              "\n\n---------以下の内容はそのままで---------\nOS       : Android\nアプリ       : sorrelle\n"
              "version      : 1.0.0\nLanguage : Japanese\n");
    Utilitie::OpenMailer();
    ASSERT_EQ(UrlOpener::instance().requests().size(), 1u);
    // Every byte outside the unreserved set is escaped: a newline becomes %0A, a space %20 (not a
    // plus sign), and a Japanese character three escapes, one for each UTF-8 byte.
    EXPECT_EQ(UrlOpener::instance().requests()[0],
              "mailto:support@harvel-games.example?subject=%E3%81%8A%E5%95%8F%E3%81%84%E5%90%88%E3%82%8F%E3%81%9B"
              "&body=%0A%0A---------%E4%BB%A5%E4%B8%8B%E3%81%AE%E5%86%85%E5%AE%B9%E3%81%AF%E3%81%9D%E3%81%AE%E3%81%BE"
              "%E3%81%BE%E3%81%A7---------%0AOS%20%20%20%20%20%20%20%3A%20Android%0A%E3%82%A2%E3%83%97%E3%83%AA%20%20"
              "%20%20%20%20%20%3A%20sorrelle%0Aversion%20%20%20%20%20%20%3A%201.0.0%0ALanguage%20%3A%20Japanese%0A");
}

TEST(Escaping, OnlyTheUnreservedCharactersStandAsTheyAre) {
    EXPECT_EQ(Utilitie::EscapeDataString("AZaz09-._~"), "AZaz09-._~");
    EXPECT_EQ(Utilitie::EscapeDataString(" &=?#/+%@:"), "%20%26%3D%3F%23%2F%2B%25%40%3A");
    // Escaping works on bytes, not characters: é is two bytes in UTF-8 and gives %C3%A9.
    EXPECT_EQ(Utilitie::EscapeDataString("é\n"), "%C3%A9%0A");
}

// The character set after the dot is optional, and the region decides between the two Chinese
// names. A code that is not known gives "Unknown" and no failure.
TEST(SystemLanguage, NamesTheLanguageOfTheLocale) {
    for (auto [locale, name] : {std::pair{"ja_JP.UTF-8", "Japanese"}, {"zh_CN.UTF-8", "ChineseSimplified"},
                                {"zh_TW", "ChineseTraditional"}, {"en_GB.UTF-8", "English"}, {"xx", "Unknown"}})
        EXPECT_EQ(engine::platform::language_of_locale(locale), name) << locale;
}

TEST_F(Links, TheSocialKeysOpenTheirPagesAndAnUnknownKeyOpensNothing) {
    Utilitie::sns_open("line");
    Utilitie::sns_open("twitter");
    Utilitie::store_open();
    Utilitie::privacy_open();
    EXPECT_EQ(UrlOpener::instance().requests(),
              (std::vector<std::string>{MainController::LINE_URL, MainController::TWITTER_URL,
                                        MainController::ANDROID_STORE_URL, MainController::PRIVASY_URL}));
    engine::LogCapture log;
    // An unknown key and an empty one each log an error and leave the four earlier requests as
    // they are.
    Utilitie::sns_open("facebook");
    Utilitie::sns_open("");
    EXPECT_EQ(UrlOpener::instance().requests().size(), 4u);
    EXPECT_EQ(log.count_at_least(engine::LogLevel::Error), 2u);
}

TEST_F(Links, TheAddressesAreSettingsOfThePackagedConfiguration) {
    MainController::loadLinkSettings();
    // The store address is expected to end in BUNDLE, so the two settings have to change together.
    EXPECT_EQ(MainController::ANDROID_STORE_URL,
              "https://play.google.com/store/apps/details?id=" + MainController::BUNDLE);
    EXPECT_EQ(MainController::MAIL_ADDRESS, "support@harvel-games.example");
    EXPECT_FALSE(MainController::PRIVASY_URL.empty());
}

TEST_F(Links, TheAndroidShareCopiesTheIconAndSharesTheStorePage) {
    Utilitie* utilitie = Utilitie::Instance();
    utilitie->Android_sns_Send();
    te.frames(2);
    // The packaged icon is copied byte for byte into the persistent data folder, and the share
    // gets the path of that copy, not of the packaged asset.
    const fs::path copy = te->paths().persistent_data() / "icon.png";
    ASSERT_TRUE(fs::exists(copy));
    EXPECT_EQ(engine::files::read_bytes(copy), te->packaged_assets().read_bytes("icon.png"));
    ASSERT_EQ(nativeUtils()->shares().size(), 1u);
    // The message ends in "= ", and the link follows it at once.
    EXPECT_EQ(nativeUtils()->shares()[0].text, MainController::SNSMESSAGE + MainController::ANDROID_STORE_URL);
    EXPECT_EQ(nativeUtils()->shares()[0].text.find("=  "), std::string::npos);
    EXPECT_EQ(nativeUtils()->shares()[0].image_path, copy.string());
}

// A missing icon costs the picture, not the share: an error is logged, the image path stays empty
// and the text still goes out.
TEST(LinksWithoutIcon, TheShareGoesOutWithTheTextAloneAndWritesNoFile) {
    app::register_all_types();
    testing_support::TempDir app{"noicon-app"};
    testing_support::TempDir data{"noicon-data"};
    // The packaged folder exists but is empty, so the icon is the thing that is missing and not
    // the folder. Both temporary folders are declared before the engine and so outlive it.
    fs::create_directories(app.path() / "packaged");
    engine::EngineOptions options;
    options.paths.app_dir = app.path();
    options.paths.data_root = data.path();
    engine::Engine e(options);
    nativeUtils()->clear_records();
    engine::LogCapture log;
    Utilitie::Instance()->Android_sns_Send();
    e.step_frames(2, 1.0 / 60);
    EXPECT_FALSE(fs::exists(e.paths().persistent_data() / "icon.png"));
    ASSERT_EQ(nativeUtils()->shares().size(), 1u);
    EXPECT_EQ(nativeUtils()->shares()[0].image_path, "");
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "icon.png"));
}

TEST_F(Links, FadesRefuseAnObjectWithoutAnImage) {
    engine::Node* bare = te->tree().create_node("bare");
    engine::Node* pictured = te->tree().create_node("pictured");
    pictured->add_component<engine::Image>();
    engine::LogCapture log;
    // A node without an Image gets a log line and no myFade, so a refused call leaves nothing
    // behind on it.
    Utilitie::FadeIn(bare);
    Utilitie::FadeOut(bare, true);
    EXPECT_TRUE(log.contains("Fadein imageがついていない為FadeInできませんでした。"));
    EXPECT_TRUE(log.contains("Fadeout imageがついていない為FadeOutできませんでした。"));
    EXPECT_EQ(bare->get_component<myFade>(), nullptr);
    // The second argument ends up in isFinishDestroy: with true the object is removed once it has
    // faded out.
    Utilitie::FadeOut(pictured, true);
    ASSERT_NE(pictured->get_component<myFade>(), nullptr);
    EXPECT_TRUE(pictured->get_component<myFade>()->isFadeOut);
    EXPECT_TRUE(pictured->get_component<myFade>()->isFinishDestroy);
}

// The first call to Instance makes the node and marks it as kept; later calls return the same
// object. RequestReview has no expectation after it, so the test shows no more than that the call
// returns.
TEST_F(Links, TheReviewHolderIsMadeOnceAndKept) {
    ReviewManager* review = ReviewManager::Instance();
    ASSERT_NE(review, nullptr);
    EXPECT_EQ(review->node().name(), "ReviewManager");
    EXPECT_TRUE(te->tree().kept(&review->node()));
    EXPECT_EQ(ReviewManager::Instance(), review);
    review->RequestReview();
}

TEST(UrlOpening, TheOpenerGetsTheAddressAsOneArgumentAndNoShellReadsIt) {
    std::vector<std::string> argv;
    // The launcher replaces the start of a real program and stores the argument list. The address
    // holds a semicolon, an ampersand and a $( ) group, and must still arrive as one element.
    UrlOpener::instance().set_launcher([&](const std::vector<std::string>& a) {
        argv = a;
        return true;
    });
    EXPECT_TRUE(UrlOpener::instance().open("https://x.example/?a=1;touch b&c=$(d)"));
    // The lambda refers to the local argv, so it is taken out of the shared opener before the test
    // ends.
    UrlOpener::instance().set_launcher({});
    EXPECT_EQ(argv, (std::vector<std::string>{"xdg-open", "https://x.example/?a=1;touch b&c=$(d)"}));
    EXPECT_FALSE(UrlOpener::instance().open(""));

    // The real launcher: a name with shell syntax reaches the program whole.
    testing_support::TempDir dir{"spawn"};
    const fs::path odd = dir.path() / "a;touch b";
    ASSERT_TRUE(UrlOpener::spawn({"touch", odd.string()}));
    // The program runs on its own after spawn returns, so the file is awaited for up to 200 x 10
    // ms, or 2 s.
    for (int i = 0; i < 200 && !fs::exists(odd); ++i) ::usleep(10000);
    EXPECT_TRUE(fs::exists(odd));
    EXPECT_FALSE(fs::exists(dir.path() / "b"));
    // A program that cannot be started is reported to the caller as false.
    EXPECT_FALSE(UrlOpener::spawn({"/nonexistent/opener", "x"}));
}

// APPLY_CHECK is static and keeps its value from test to test, so both values are set here
// explicitly. The back-end does not count hiding, so the single banner comes from the second
// BannerShow.
TEST(AdBannerSwitch, TheDevelopersSwitchHoldsTheBannerBack) {
    testing_support::TestEngine te{"banner"};
    flow_test::RecordingAds& ads = flow_test::installRecordingAds();
    MainController::APPLY_CHECK = true;
    AdBanner::Instance()->BannerShow();
    EXPECT_EQ(ads.banners, 0);
    MainController::APPLY_CHECK = false;
    AdBanner::Instance()->BannerShow();
    AdBanner::Instance()->BannerHide();
    EXPECT_EQ(ads.banners, 1);
}

TEST(StartUpConfiguration, AReplySetsTheSwitchesAndLimitsAndABadOneChangesNothing) {
    app::register_all_types();
    testing_support::TestEngine te{"appinit"};
    auto* init = te->tree().create_node("AdManager")->add_component<AppInit>();
    EXPECT_TRUE(init->isComplete);
    // Set to the opposite of what the reply asks for, so that the change made by "apply":"0" can
    // be seen.
    MainController::APPLY_CHECK = true;
    // The numbers arrive as JSON strings and are stored as int or float preferences: "12.5"
    // becomes the float 12.5, "4" the int 4.
    const std::string reply = R"({"apply":"0","tenjin":"1","jisha_webview":"0","pause_limit_secound":"12.5",
        "menu_limit_secound":"20","menu_limit_count":"4","iriguti_limit_secound":"45","ads_kidou":"1",
        "ads_restrant":"9","ads_iriguti":"1"})";
    ASSERT_TRUE(init->ApplyReply(reply));
    auto& prefs = te->prefs();
    EXPECT_FALSE(MainController::APPLY_CHECK);
    EXPECT_TRUE(init->isTenjin);
    EXPECT_EQ(prefs.get_int("ADS_KIDOU"), 1);
    EXPECT_EQ(prefs.get_int("ADS_RESTRANT"), 9);
    EXPECT_FLOAT_EQ(prefs.get_float("PAUSE_LIMIT_SECOUND"), 12.5f);
    EXPECT_EQ(prefs.get_int("MENU_LIMIT_COUNT"), 4);
    EXPECT_FLOAT_EQ(prefs.get_float("IRIGUTI_LIMIT_SECOUND"), 45.f);
    EXPECT_EQ(prefs.get_int("INSTALL"), 9);

    // The good reply has filled the store. Without emptying it, has_key could not tell whether a
    // bad reply wrote anything.
    prefs.delete_all();
    // The last two entries do carry ads_kidou, so a reply that was applied in part before being
    // rejected would show up as a stored key.
    for (const char* bad : {"", "not json", R"({"ads_kidou":"one"})", R"({"ads_kidou":1})"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(init->ApplyReply(bad));
        EXPECT_FALSE(prefs.has_key("ADS_KIDOU"));
    }
}

// The server answers with nothing, then with garbage, then with the
// configuration: each unusable reply is retried 10 s later.
TEST(StartUpConfiguration, TheRequestRetriesUntilAReadableReply) {
    app::register_all_types();
    testing_support::TempDir certs{"appinit-certs"};
    testing_support::TestEngine te{"appinit-request"};
    testing_support::FakeHttpsServer fake(certs.path());
    int served = 0;
    fake.server().Get("/init", [&](const httplib::Request& req, httplib::Response& res) {
        fake.note(req);
        const char* bodies[] = {"", "<html>", R"({"apply":"0","tenjin":"0","jisha_webview":"0",
            "pause_limit_secound":"10","menu_limit_secound":"10","menu_limit_count":"3",
            "iriguti_limit_secound":"30","ads_kidou":"1","ads_restrant":"9","ads_iriguti":"9"})"};
        // The index stops at 2: the first request gets the empty body, the second the HTML, and
        // the third and later ones the configuration.
        res.set_content(bodies[std::min(served++, 2)], "application/json");
    });
    fake.start();
    engine::HttpClient& client = engine::HttpClient::instance();
    // The test server's certificate comes from its own authority, which the client has to know
    // before the first request goes out.
    client.add_certificate_authority(fake.ca_file().string());
    auto* init = te->tree().create_node("AdManager")->add_component<AppInit>();
    init->url = fake.url("/init");
    // A new AppInit already counts as complete, so the flag is lowered by hand to let the last
    // check prove that the reply raised it.
    init->isComplete = false;
    engine::LogCapture log;
    init->start_routine(init->ConnectServer());
    // The request runs in real time and the routine in engine time. First the client has to
    // finish, then one frame lets the routine pick up the reply.
    auto settle = [&] {
        ASSERT_TRUE(client.wait_until_settled(std::chrono::seconds(10)));
        te.frames(1);
    };
    settle();
    EXPECT_FALSE(init->isComplete);
    // 9.9 s must not bring a second request; the 0.2 s after it pass the 10 s mark and do.
    te.seconds(9.9);
    EXPECT_EQ(fake.requests().size(), 1u) << "the retry waits 10 s";
    te.seconds(0.2);
    settle();
    EXPECT_TRUE(log.contains("データが不正"));
    te.seconds(10.1);
    settle();
    EXPECT_EQ(fake.requests().size(), 3u);
    EXPECT_TRUE(init->isComplete);
    EXPECT_EQ(te->prefs().get_int("ADS_KIDOU"), 1);
    te.seconds(30);
    EXPECT_EQ(fake.requests().size(), 3u) << "nothing more once applied";
}

// ---------------------------------------------------------------------------

TEST(Extensions, ColoursTimesAndTexts) {
    // The two functions treat a half step differently. 0.5 x 255 is 127.5, which ColorToUInt cuts
    // to 7F and ToColorCode rounds to 80; ToColorCode also leaves out the # sign.
    EXPECT_EQ(MyExtention::ColorToUInt({1, 0.04f, 0.5f, 1}), "#FF0A7F");
    EXPECT_EQ(MyExtention::ToColorCode({1, 0.04f, 0.5f, 1}), "FF0A80");
    engine::Color c = MyExtention::UIntToColor(0xFF0A7F);
    EXPECT_EQ(MyExtention::ColorToUInt(c), "#FF0A7F");
    // 125 s are 2 min 5 s. Below, 3725 s are 3600 + 2 x 60 + 5, which gives the hours as well.
    EXPECT_EQ(MyExtention::CountToMinutesTime(125), "02:05");
    EXPECT_EQ(MyExtention::CountToTime(3725), "01:02:05");
    // The three escaped bytes are the full-width space U+3000, which is removed like the ordinary
    // blanks. The literal is split before the e because a hex escape would otherwise take that
    // letter in as another digit.
    EXPECT_EQ(MyExtention::XMLReplace("a b\tc\nd\xE3\x80\x80" "e"), "abcde");
    EXPECT_TRUE(MyExtention::MultipleContains("item_cork_obj", {"bottle", "cork"}));
    // With no words to look for, nothing matches and the result is false.
    EXPECT_FALSE(MyExtention::MultipleContains("item_cork_obj", {}));
    EXPECT_EQ(MyExtention::Join(std::vector<int>{1, 0, 2}), "102");
    EXPECT_TRUE(MyExtention::RotationRange(5, 0, 10)) << "the range is clamped to 0..180";
    EXPECT_FALSE(MyExtention::RotationRange(185, 180, 10));
}

// The slice is kept within the text: the game only ever drops the first
// character, and any other start no longer reads past the end.
TEST(Extensions, SliceStaysWithinTheText) {
    // The result is at most one character shorter than the text, taken from the start index. "abc"
    // from 0 therefore gives "ab" and from 2 gives "c"; a negative start counts as 0, and a start
    // at or past the end gives an empty string.
    for (auto [text, num, sliced] : {std::tuple{"#FF0A7F", 1, "FF0A7F"}, {"abc", 0, "ab"}, {"abc", 2, "c"},
                                     {"abc", 3, ""}, {"abc", 9, ""}, {"abc", -4, "ab"}, {"", 1, ""}})
        EXPECT_EQ(MyExtention::Slice(text, num), sliced) << text << " from " << num;
}

TEST(Extensions, ListsCompareOnlyWhenFilledAndTheShuffleNeverMovesTheLast) {
    // Two empty lists do not count as equal, unlike with the == of std::vector. The order of the
    // entries matters too.
    EXPECT_FALSE(MyExtention::ListEqual({}, {}));
    EXPECT_TRUE(MyExtention::ListEqual({"a", "b"}, {"a", "b"}));
    EXPECT_FALSE(MyExtention::ListEqual({"a", "b"}, {"b", "a"}));
    std::vector<int> list{1, 2, 3, 4, 5};
    bool moved = false;
    // One seed may happen to return the list in its old order, so movement is required of at least
    // one of the 50. The fixed seeds make the run repeatable.
    for (unsigned seed = 0; seed < 50; ++seed) {
        std::vector<int> shuffled = list;
        MyExtention::RandomSort(shuffled, 10, std::mt19937(seed));
        EXPECT_EQ(shuffled.back(), 5);
        moved = moved || shuffled != list;
    }
    EXPECT_TRUE(moved);
}

TEST(Extensions, VectorsScreenPositionsAndLines) {
    testing_support::TestEngine te{"extensions"};
    EXPECT_EQ(MyExtention::Vec2({1, 2, 3}), (engine::Vec2{1, 2}));
    engine::Node* obj = te->tree().create_node("obj");
    engine::Node* eye = te->tree().create_node("eye");
    auto* camera = eye->add_component<engine::Camera>();
    // The canvas centre is the world origin, the middle of the 640 x 1136 screen.
    EXPECT_EQ(MyExtention::ScreenPos(*obj, *camera), (engine::Vec2{320, 568}));
    engine::set_world_position(*obj, {10, 20});
    // World y points up and screen y down: 10 to the right gives 320 + 10, and 20 up gives 568 -
    // 20.
    EXPECT_EQ(MyExtention::ScreenPos(*obj, *camera), (engine::Vec2{330, 548}));

    MyExtention::MyLineDrow(obj, {1, 2, 0}, {3, 4, 5});
    auto* line = obj->get_component<engine::LineRenderer>();
    ASSERT_NE(line, nullptr);
    // Both ends are drawn one unit lower in z than given: 0 becomes -1 and 5 becomes 4.
    EXPECT_EQ(line->positions, (std::vector<engine::Vec3>{{1, 2, -1}, {3, 4, 4}}));
    // A second call reuses the LineRenderer already on the node and replaces its points, so line
    // stays valid and no second one is added.
    MyExtention::MyLineDrow(obj, {0, 0, 0}, {1, 1, 1});
    EXPECT_EQ(obj->get_components<engine::LineRenderer>().size(), 1u);
    EXPECT_EQ(line->positions, (std::vector<engine::Vec3>{{0, 0, -1}, {1, 1, 0}}));
    MyExtention::MyLineDrow(nullptr, {}, {});
}

TEST(Extensions, RenderersCollidersColoursAndAnimations) {
    testing_support::TestEngine te{"extensions"};
    engine::Node* obj = te->tree().create_node("obj");
    auto* image = obj->add_component<engine::Image>();
    auto* line = obj->add_component<engine::LineRenderer>();
    auto* collider = obj->add_component<engine::BoxCollider2D>();
    MyExtention::Disable(obj);
    EXPECT_FALSE(image->enabled() || line->enabled() || collider->enabled());
    MyExtention::Enable(obj);
    EXPECT_TRUE(image->enabled() && line->enabled() && collider->enabled());
    // The image serves to find its node: the collider beside it is switched off while the picture
    // itself stays on.
    MyExtention::SetCollider(image, false);
    EXPECT_FALSE(collider->enabled());
    EXPECT_TRUE(image->enabled());
    MyExtention::Enable(collider);
    EXPECT_TRUE(collider->enabled());
    // The cast picks the collider overload, since a bare nullptr does not say which pointer type
    // is meant. A null collider is ignored.
    MyExtention::Disable(static_cast<engine::BoxCollider2D*>(nullptr));
    MyExtention::Enable(te->tree().create_node("bare"));  // nothing to switch

    MyExtention::SetColor(image, engine::Color{0.5f, 0.25f, 1, 0.75f});
    EXPECT_EQ(image->color, (engine::Color{0.5f, 0.25f, 1, 0.75f}));
    // The form with a number sets the alpha alone; red, green and blue keep the values set just
    // before.
    MyExtention::SetColor(image, 0.25f);
    EXPECT_EQ(image->color, (engine::Color{0.5f, 0.25f, 1, 0.25f}));
    // The forms on plain values change nothing the caller holds.
    engine::Color c{1, 1, 1, 1};
    engine::Vec3 v{1, 2, 3};
    MyExtention::SetColor(c, 0.f);
    MyExtention::SetColor(c, engine::Color{});
    MyExtention::SetX(v, 9);
    MyExtention::SetY(v, 9);
    MyExtention::XMLParamDebug("<a/>");
    EXPECT_EQ(c, (engine::Color{1, 1, 1, 1}));
    EXPECT_EQ(v, (engine::Vec3{1, 2, 3}));

    engine::Node* animated = te->tree().create_node("animated");
    animated->set_active(false);
    auto* animator = animated->add_component<engine::Animator>();
    animator->default_state = "swing";
    // Starts default_state even though the node is inactive. The second call finds it playing and
    // adds nothing, so the history keeps a single entry.
    MyExtention::CheckPlay(animator);
    EXPECT_EQ(animator->current_state(), "swing");
    MyExtention::CheckPlay(animator);  // already playing
    EXPECT_EQ(animator->history(), std::vector<std::string>{"play swing"});
    MyExtention::CheckPlay(nullptr);
}

TEST(Extensions, RigidBodiesAreThrownAndHeld) {
    testing_support::TestEngine te{"extensions"};
    engine::Node* obj = te->tree().create_node("obj");
    MyExtention::ZRoteBlowOff(obj, {1, 0, 0}, 2, 30, 0);  // no body: nothing
    auto* body = obj->add_component<engine::RigidBody>();
    body->use_gravity = false;
    body->is_kinematic = true;
    MyExtention::ZRoteBlowOff(obj, {3, 4, 0}, 10, 45, engine::FreezePositionZ | engine::FreezeRotationZ);
    // Throwing a body undoes whatever held it: gravity comes on, the kinematic flag goes off and
    // the angular drag drops to 0.
    EXPECT_TRUE(body->use_gravity);
    EXPECT_FALSE(body->is_kinematic);
    EXPECT_EQ(body->angular_drag, 0);
    // The flags passed in are the ones left free; every other axis is frozen.
    EXPECT_EQ(body->constraints, engine::FreezeAll & ~(engine::FreezePositionZ | engine::FreezeRotationZ));
    // The direction is brought to length 1 before the speed is applied: (3, 4, 0) has length 5, so
    // speed 10 gives (6, 8, 0).
    EXPECT_FLOAT_EQ(body->velocity.x, 6);
    EXPECT_FLOAT_EQ(body->velocity.y, 8);
    EXPECT_EQ(body->angular_velocity, (engine::Vec3{0, 0, 45}));
    // A direction of length zero cannot be normalised; the result has to be a zero velocity and
    // not a division by zero.
    MyExtention::ZRoteBlowOff(obj, {0, 0, 0}, 10, 0, 0);
    EXPECT_EQ(body->velocity, (engine::Vec3{}));

    body->constraints = engine::FreezeNone;
    MyExtention::SetGravity(body, false, engine::FreezePositionX);
    EXPECT_FALSE(body->use_gravity);
    // Switching gravity off freezes the vertical position in addition to the flag passed in.
    EXPECT_EQ(body->constraints, engine::FreezePositionX | engine::FreezePositionY);
    body->constraints |= engine::FreezeRotationZ;
    MyExtention::SetGravity(body, true, engine::FreezePositionX);
    EXPECT_TRUE(body->use_gravity);
    // Switching gravity on releases the same two position flags and leaves others alone, here the
    // rotation flag added in between.
    EXPECT_EQ(body->constraints, engine::FreezeRotationZ);
    MyExtention::SetGravity(nullptr, true, 0);
}

// A web view that keeps the handlers it is given and the addresses it loads.
class RecordingWebView : public engine::Component, public WebViewHost {
public:
    // Registers Load under its name with the class binder; unlike SetHandlers it overrides nothing
    // here.
    static void bind(engine::ClassBinder<RecordingWebView>& b) { b.method("Load", &RecordingWebView::Load); }
    void SetHandlers(Handlers h) override { handlers = std::move(h); }
    void Load(const std::string& url) { loaded.push_back(url); }
    Handlers handlers;
    std::vector<std::string> loaded;
};

TEST_F(Links, TheWebViewHolderGivesItsHandlersAtStartAndLogsTheViewItLoads) {
    engine::TypeRegistry::instance().add<RecordingWebView>("RecordingWebView");
    engine::Node* holder = te->tree().create_node("holder");
    // The holder stays inactive until webview is set, so that MyWebview already has its view when
    // it starts and hands over the handlers.
    holder->set_active(false);
    auto* view = holder->add_component<RecordingWebView>();
    auto* mine = holder->add_component<MyWebview>();
    mine->webview = view;
    holder->set_active(true);
    te.frames(1);
    const auto& h = view->handlers;
    ASSERT_TRUE(h.pageStarted && h.pageFinished && h.pageError && h.shouldClose);
    // The first three handlers only have to accept their calls; shouldClose is the one whose
    // answer is checked.
    h.pageStarted("https://a");
    h.pageFinished("https://a");
    h.pageError(404, "not found");
    EXPECT_TRUE(h.shouldClose());

    engine::LogCapture log;
    // The address is stored first and loaded by CreateWebview, so the order of these two calls
    // matters. The log line names the node and, in brackets, the type name registered above.
    mine->setUrl("https://example.com/page");
    mine->CreateWebview();
    EXPECT_EQ(view->loaded, std::vector<std::string>{"https://example.com/page"});
    EXPECT_TRUE(log.contains("webview === holder (RecordingWebView)"));
}

}  // namespace
