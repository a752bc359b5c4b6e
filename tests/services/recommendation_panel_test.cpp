/*
 * Drives the recommendation panel end to end over a local HTTPS server with real PNG replies. A
 * test sets the list reply, calls open(), and then settle() alternates waits on the HTTP client
 * with engine frames until the replies have been worked in. After that it examines the nodes in
 * the scene tree, the count in closes, the requests the server noted and the links the opener
 * recorded. Server handlers and the test body both touch the list reply, so a mutex guards it.
 * Delays are stepped with seconds() rather than slept.
 */
#include <mutex>

#include "engine/input/input.h"
#include "engine/net/http_client.h"
#include "engine/net/network_reachability.h"
#include "engine/platform/url_opener.h"
#include "engine/register_engine_types.h"
#include "engine/render/image_codec.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "platform/velmor.h"
#include "services/publisher/gview_button.h"
#include "services/publisher/simple_webview.h"
#include "tests/services/services_fixture.h"
#include "tests/support/fake_https_server.h"
#include "tests/support/pictures.h"

namespace services_tests {

using namespace std::chrono_literals;
using engine::platform::UrlOpener;
using testing_support::FakeHttpsServer;
using testing_support::png_of;
using testing_support::TempDir;

namespace {

}  // namespace

// The panel against a local publisher's server whose item list each test
// sets; links go to the stand-in of the link opener, which records them.
class PanelTest : public ServicesTest {
protected:
    // Handlers are registered before fake.start(), and PublisherConf.json gets the server's base
    // address after it. The close count, reply body and status start from their member defaults.
    PanelTest()
        : opener_scope(platform::Velmor::kClassName, std::make_shared<platform::Velmor>()),
          fake(dir.path()),
          client(engine::install_http_client(engine->get())) {
        engine::register_engine_types();
        engine::add_engine_systems(engine->get());
        UrlOpener::instance().clear();
        // The server's certificate is signed by an authority made for this fixture, so the client
        // has to be told of it.
        client.add_certificate_authority(fake.ca_file().string());
        // Time-outs on the frames' clock: they come without waiting.
        client.set_deadline_clock([this] { return engine->get().time().realtime_since_startup(); });
        // The handler copies the body and status, because it runs long after this constructor's
        // locals are gone.
        auto image = [this](const std::string& path, std::string body, int status = 200) {
            fake.server().Get(path, [this, body, status](const httplib::Request& req, httplib::Response& res) {
                fake.note(req);
                res.status = status;
                res.set_content(body, "image/png");
            });
        };
        image("/img/400x300", png_of(400, 300, 180));
        image("/img/3x1", png_of(3, 1, 180));
        image("/img/missing", "", 404);
        // The request is noted before the stall, so it is on record even while its reply is held
        // back.
        fake.server().Get("/img/late", [this](const httplib::Request& req, httplib::Response& res) {
            fake.note(req);
            fake.stall();
            res.set_content(png_of(4, 3, 180), "image/png");
        });
        // Body and status are read under one lock, so a reply never mixes the status of one
        // setting with the body of another.
        fake.server().Get("/ads/", [this](const httplib::Request& req, httplib::Response& res) {
            fake.note(req);
            std::lock_guard lock(mutex);
            res.status = ads_status;
            res.set_content(ads_body, "application/json");
        });
        fake.start();
        utils->files["PublisherConf.json"] = R"({"AdServer":")" + fake.url("") + "\"}";
    }
    ~PanelTest() override {
        // Lets a handler still blocked in stall() return before the members are destroyed. The
        // opener is shared by all tests, so its record is emptied too.
        fake.release();
        UrlOpener::instance().clear();
    }

    // The server lists these items, each {link, image path}.
    void set_items(const std::vector<std::pair<std::string, std::string>>& items) {
        // Builds {"Items":[{"Link":...,"Image":...}]} with image paths turned into full addresses.
        // Setting the status back to 200 also undoes an earlier set_reply() with an error.
        nlohmann::json list = nlohmann::json::array();
        for (auto& [link, image] : items) list.push_back({{"Link", link}, {"Image", fake.url(image)}});
        std::lock_guard lock(mutex);
        ads_body = nlohmann::json{{"Items", list}}.dump();
        ads_status = 200;
    }
    // Serves the body as it is, which allows replies that set_items() cannot produce, such as a
    // missing key or text that is not JSON.
    void set_reply(std::string body, int status = 200) {
        std::lock_guard lock(mutex);
        ads_body = std::move(body);
        ads_status = status;
    }

    // Opens the panel the way the bootstrap does; `closes` counts the close
    // callback.
    void open() {
        SimpleWebview::ShowWebviewInformation("com.example.room", "tamsel8",
                                              engine::platform::RuntimePlatform::AndroidPlayer, [this] { ++closes; });
    }
    // Lets the list and the pictures arrive.
    void settle() {
        // One wait is not enough: the picture requests exist only after frames have processed the
        // list, and a picture takes effect only in frames after it arrives.
        for (int i = 0; i < 3; ++i) {
            client.wait_until_settled(5s);
            frames(2);
        }
    }
    void seconds(double s) { engine->seconds(s); }

    engine::Node* holder() { return engine->get().tree().find(SimpleWebview::HOLDER_NAME); }
    SimpleWebview* panel() { return engine->get().tree().find_object_of_type<SimpleWebview>(true); }
    // Gives an empty list when there is no panel or it has no contents node, so callers can check
    // the size without a null check.
    std::vector<engine::Node*> items() {
        auto* p = panel();
        return p && p->ItemContents ? p->ItemContents->children() : std::vector<engine::Node*>{};
    }
    // Buttons are found by the node name, "[WebBtn]" plus the link; with duplicate links the first
    // one is returned.
    engine::Node* item(const std::string& link) {
        for (auto* n : items())
            if (n->name() == "[WebBtn]" + link) return n;
        return nullptr;
    }
    void tap(engine::Node& node) {
        engine::Input::instance().tap(node);
        frames(1);
    }
    // A failed ASSERT here leaves only this helper; the calling test goes on.
    void tap_close() {
        auto* p = panel();
        ASSERT_TRUE(p && p->CloseButton);
        tap(p->CloseButton->node());
    }
    const std::vector<std::string>& opened() { return UrlOpener::instance().requests(); }

    engine::android::ScopedJavaClass opener_scope;
    // Must stay declared before fake, whose constructor takes the path; being destroyed in reverse
    // order, the folder also outlives the server.
    TempDir dir{"panel"};
    FakeHttpsServer fake;
    engine::HttpClient& client;
    // Guards ads_body and ads_status.
    std::mutex mutex;
    std::string ads_body = "{}";
    int ads_status = 200;
    int closes = 0;
};

// The item whose picture fails keeps its node but is inactive, so three nodes are counted while
// two are shown.
TEST_F(PanelTest, ShowsOneButtonPerItemSizedToTheBaseWidthAndHidesAFailedPicture) {
    set_items({{"https://a.example/1", "/img/400x300"},
               {"https://a.example/2", "/img/3x1"},
               {"https://a.example/3", "/img/missing"}});
    open();
    settle();
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(panel()->node().parent(), holder());
    EXPECT_TRUE(engine->get().tree().kept(holder()));
    EXPECT_EQ(panel()->node().name(), "WebviewPanel_portrait");
    ASSERT_EQ(items().size(), 3u);

    struct Expect {
        const char* link;
        bool shown;
        float height;
    };
    // Width is fixed at 800 and height follows the picture's ratio: 800 * 300 / 400 = 600, and 800
    // * 1 / 3 = 266.67, cut to 266.
    for (auto e : {Expect{"https://a.example/1", true, 600}, Expect{"https://a.example/2", true, 266},
                   Expect{"https://a.example/3", false, 0}}) {
        engine::Node* n = item(e.link);
        ASSERT_NE(n, nullptr) << e.link;
        EXPECT_EQ(n->active_self(), e.shown) << e.link;
        if (e.shown) {
            EXPECT_EQ(n->rect().size_delta.x, 800) << e.link;
            EXPECT_EQ(n->rect().size_delta.y, e.height) << e.link;
            EXPECT_EQ(n->get_component<GViewButton>()->pUrl, e.link);
        }
    }
    // The list is asked for before any picture, so it is the first request; b and c carry the
    // arguments given in open().
    EXPECT_EQ(fake.requests().front(), "/ads/?b=com.example.room&c=tamsel8&f=json&p=android&v=2");
    auto* animator = panel()->node().get_component<engine::Animator>();
    EXPECT_TRUE(animator->get_bool("createDialog"));
    seconds(0.3);
    EXPECT_FLOAT_EQ(panel()->node().get_component<engine::CanvasGroup>()->alpha, 1);
    EXPECT_EQ(closes, 0);
}

// With width 0 the ratio height / width has no value; the expected height is 0, even though the
// picture is 50 high.
TEST_F(PanelTest, APictureOfWidthZeroIsShownZeroHigh) {
    set_items({{"https://a.example/1", "/img/400x300"}});
    open();
    settle();
    auto* button = item("https://a.example/1")->get_component<GViewButton>();
    engine::Texture flat;
    flat.width = 0;
    flat.height = 50;
    button->SetWebData(std::make_shared<const engine::Texture>(flat), "https://a.example/z");
    EXPECT_EQ(button->node().rect().size_delta.x, 800);
    EXPECT_EQ(button->node().rect().size_delta.y, 0);
    EXPECT_EQ(button->pUrl, "https://a.example/z");
}

TEST_F(PanelTest, NothingToShowClosesAtOnceAndRunsTheCloseActionOnce) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
    };
    // The names do more than label failures: "switch off" and "no server configured" are compared
    // below to choose the expected holder count. The last case alters PublisherConf.json, which
    // the loop does not restore, so it has to stay last.
    std::vector<Case> cases = {
        {"switch off", [this] { utils->files["GameConf.json"] = R"({"ShowTamselAd":false})"; }},
        {"empty Items", [this] { set_reply(R"({"Items":[]})"); }},
        {"no Items key", [this] { set_reply(R"({"cfg_show_rate":"3"})"); }},
        {"server error", [this] { set_reply("{}", 500); }},
        {"not json", [this] { set_reply("<html></html>"); }},
        {"no server configured", [this] { utils->files["PublisherConf.json"] = R"({"AdServer":""})"; }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        closes = 0;
        // Each case starts from a list that would show a panel, so only what arrange() changes can
        // cause the close.
        utils->files.erase("GameConf.json");
        set_items({{"https://a.example/1", "/img/400x300"}});
        c.arrange();
        // Empty holders of earlier cases stay among the roots, so only the increase over this
        // count belongs to the current case.
        size_t holders_before = 0;
        for (auto* root : engine->get().tree().roots()) holders_before += root->name() == SimpleWebview::HOLDER_NAME;
        open();
        settle();
        // Gives a delayed second close callback time to show up before the count is checked.
        seconds(1);
        EXPECT_EQ(closes, 1);
        EXPECT_EQ(panel(), nullptr);
        size_t holders = 0;
        for (auto* root : engine->get().tree().roots()) holders += root->name() == SimpleWebview::HOLDER_NAME;
        // Switched off or with no server to ask, nothing is made; otherwise
        // an empty holder stays.
        const bool nothing_made = std::string(c.what) == "switch off" || std::string(c.what) == "no server configured";
        EXPECT_EQ(holders - holders_before, nothing_made ? 0u : 1u);
    }
    utils->files["PublisherConf.json"] = R"({"AdServer":")" + fake.url("") + "\"}";
}

TEST_F(PanelTest, WithoutNetworkThePanelClosesWithoutAskingTheServer) {
    engine::ScopedNetworkReachability offline(engine::NetworkReachability::NotReachable);
    set_items({{"https://a.example/1", "/img/400x300"}});
    open();
    // Checked before any frame runs: the callback has to come from within open() itself.
    EXPECT_EQ(closes, 1);
    settle();
    EXPECT_TRUE(fake.requests().empty());
    ASSERT_NE(holder(), nullptr);
    EXPECT_EQ(holder()->child_count(), 0u);
}

// The button is refused twice before it works. One frame and 0.1 s make about 0.12 s, short of
// 0.2; the six frames of settle() and 0.15 s bring it to about 0.37 s.
TEST_F(PanelTest, TheCloseButtonWaitsAFifthOfASecondOfRealTimeAndClosesOnce) {
    set_items({{"https://a.example/1", "/img/400x300"}});
    open();
    client.wait_until_settled(5s);
    // The game is paused: the delay still runs out.
    engine->get().time().set_time_scale(0);
    frames(1);
    ASSERT_NE(panel(), nullptr);
    EXPECT_FALSE(panel()->isClickable);
    // Calls the handler directly, so the refusal comes from the panel and not from input handling.
    panel()->OnCloseButton_Clicked();
    EXPECT_EQ(closes, 0);
    seconds(0.1);
    panel()->OnCloseButton_Clicked();
    EXPECT_EQ(closes, 0) << "0.1 s after the list";
    settle();
    seconds(0.15);
    EXPECT_TRUE(panel()->isClickable);
    EXPECT_TRUE(item("https://a.example/1")->get_component<GViewButton>()->IsClickable);
    tap_close();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(panel(), nullptr);
    ASSERT_NE(holder(), nullptr);
    EXPECT_EQ(holder()->child_count(), 0u);
}

TEST_F(PanelTest, TwoTapsWithinHalfASecondOpenTheLinkOnce) {
    set_items({{"HTTPS://Shop.Example/Game?id=7", "/img/3x1"}, {"ftp://files.example/game", "/img/3x1"}});
    open();
    settle();
    // Lets the buttons' own start delay run out, so the first tap counts.
    seconds(1);
    engine::Node* https = item("HTTPS://Shop.Example/Game?id=7");
    ASSERT_TRUE(https && https->active_self());
    tap(*https);
    seconds(0.3);
    tap(*https);
    EXPECT_EQ(opened(), std::vector<std::string>{"HTTPS://Shop.Example/Game?id=7"}) << "opened as written, once";
    // This tap comes about 0.6 s after the one that opened the link but only 0.3 s after the
    // ignored one, so an ignored tap must not restart the half second.
    seconds(0.3);
    tap(*https);
    EXPECT_EQ(opened().size(), 2u);

    // Waits out the half second, so that only the scheme can be what stops the next tap.
    seconds(1);
    tap(*item("ftp://files.example/game"));
    EXPECT_EQ(opened().size(), 2u) << "another scheme does nothing";
}

TEST_F(PanelTest, OnlyLinksOfTheKnownSchemesWithoutBlanksOrControlsAndNotTooLongOpen) {
    struct Case {
        std::string link;
        bool opens;
    };
    std::vector<Case> cases = {
        {"http://a.example/x", true},
        {"https://a.example/x", true},
        {"HTTPS://A.EXAMPLE/X", true},
        {"market://details?id=com.example.game", true},
        {"itms-apps://itunes.apple.com/app/id1", true},
        {"itms://itunes.apple.com/app/id1", true},
        {"weixin://dl/business", true},
        {"ftp://a.example/x", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"https://", false},
        {"", false},
        {"https://a.example/x y", false},
        {"https://a.example/x\ty", false},
        {"https://a.example/x\n--flag", false},
        {std::string("https://a.example/\0x", 20), false},
        {"https://a.example/\x7f", false},
        {"https://a.example/" + std::string(2048 - 18, 'a'), true},
        {"https://a.example/" + std::string(2048 - 17, 'a'), false},
    };
    for (auto& c : cases) EXPECT_EQ(GViewButton::IsOpenableLink(c.link), c.opens) << c.link.substr(0, 40);
}

// Of links 0 to 24 the first twenty, 0 to 19, are made. Their pictures all fail, so hidden items
// count towards the limit as well.
TEST_F(PanelTest, AtMostTwentyItemsAreMade) {
    std::vector<std::pair<std::string, std::string>> list;
    for (int i = 0; i < 25; ++i) list.push_back({"https://a.example/" + std::to_string(i), "/img/missing"});
    set_items(list);
    open();
    settle();
    EXPECT_EQ(items().size(), SimpleWebview::MAX_ITEMS);
    EXPECT_NE(item("https://a.example/19"), nullptr);
    EXPECT_EQ(item("https://a.example/20"), nullptr);
}

TEST_F(PanelTest, APictureArrivingAfterThePanelClosedTouchesNothing) {
    set_items({{"https://a.example/late", "/img/late"}});
    open();
    // The list arrives; its picture's request then stalls on the server.
    ASSERT_TRUE(client.wait_until_settled(5s));
    frames(2);
    // Makes sure the picture request is under way before the panel closes; otherwise there would
    // be no late reply to test.
    ASSERT_TRUE(client.wait_until_connected(10s));
    seconds(0.3);
    ASSERT_TRUE(panel()->isClickable);
    tap_close();
    frames(2);
    EXPECT_EQ(panel(), nullptr);
    // Only now can the server send the picture, whose button is already gone.
    fake.release();
    settle();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(holder()->child_count(), 0u);
}

TEST_F(PanelTest, ALinkOpenerThatCannotBeCalledIsLogged) {
    engine::LogCapture capture;
    // Replaces the fixture's opener with no class at all for the rest of this test, so the call
    // has nothing to reach.
    engine::android::ScopedJavaClass missing(platform::Velmor::kClassName, nullptr);
    SimpleWebview::openHPLink("https://a.example/x");
    EXPECT_TRUE(capture.contains("[SimpleWebview] openHPLink: call method error."));
    EXPECT_TRUE(opened().empty());
}

}  // namespace services_tests
