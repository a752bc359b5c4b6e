#include <mutex>

#include "engine/net/http_client.h"
#include "engine/render/image_codec.h"
#include "services/publisher/tamsel_ad_adc.h"
#include "services/publisher/tamsel_ad_msg_parser.h"
#include "tests/services/services_fixture.h"
#include "tests/support/fake_https_server.h"
#include "tests/support/pictures.h"

namespace services_tests {

using namespace std::chrono_literals;
using testing_support::FakeHttpsServer;
using testing_support::png_of;
using testing_support::TempDir;

namespace {

// Every callback a request got.
struct Outcomes {
    std::vector<std::string> successes;
    std::vector<std::string> failures;
    // Counts both kinds together, so a request that reports success and failure is caught as well
    // as one that reports twice.
    size_t total() const { return successes.size() + failures.size(); }
};

}  // namespace

class PublisherClientTest : public ServicesTest {
protected:
    PublisherClientTest() : fake(dir.path()), client(engine::install_http_client(engine->get())) {
        client.add_certificate_authority(fake.ca_file().string());
        // Time-outs on the frames' clock: they come without waiting.
        client.set_deadline_clock([this] { return engine->get().time().realtime_since_startup(); });
        utils->files["PublisherConf.json"] = "";  // set once the port is known
        auto reply = [this](const std::string& path, std::string body, int status = 200) {
            fake.server().Get(path, [this, body, status](const httplib::Request& req, httplib::Response& res) {
                fake.note(req);
                res.status = status;
                res.set_content(body, "application/json");
            });
        };
        reply("/good", R"({"Items":[{"Link":"https://l","Image":"https://i"}],"cfg_show_rate":"3"})");
        reply("/semicolon", "{\"inst_interval\":\"30\"};\r\n");
        reply("/leading-blank", " {\"cfg_show_rate\":\"3\"}");
        reply("/array", "[{\"cfg_show_rate\":\"3\"}]");
        reply("/error", "{\"cfg_show_rate\":\"3\"}", 500);
        reply("/braces", "{x}");
        reply("/empty-items", R"({"Items":[]})");
        reply("/not-found", "", 404);
        reply("/image-400x300", png_of(400, 300));
        reply("/image-3x1", png_of(3, 1));
        reply("/image-junk", "GIF89a not an image at all");
        // A PNG header claiming a picture far beyond the cap.
        std::string huge = png_of(2, 2);
        huge[16] = 0, huge[17] = 0, huge[18] = 0x13, huge[19] = 0x88;
        reply("/image-huge", huge);
        // A data chunk declaring 0x1F0000BD bytes in a body of a few dozen.
        std::string spinning = png_of(2, 2);
        const size_t idat = spinning.find("IDAT") - 4;
        spinning[idat] = 0x1F, spinning[idat + 1] = 0, spinning[idat + 2] = 0, spinning[idat + 3] = char(0xBD);
        reply("/image-spinning", spinning);
        // A stuffed FF 00 that would make a careless reader jump to a 16 x 16
        // frame inside a comment, where the decoder reads 8000 x 8000.
        auto frame = [](int side) {
            return std::string{char(0xFF), char(0xC0), 0, 0x11, 8, char(side >> 8), char(side & 0xFF), char(side >> 8),
                               char(side & 0xFF), 3, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1};
        };
        reply("/image-stuffed", std::string{char(0xFF), char(0xD8), char(0xFF), 0, 0, 8, char(0xFF), char(0xFE), 0, 0x17,
                                            'x', 'x'} +
                                    frame(16) + frame(8000) +
                                    std::string{char(0xFF), char(0xDA), 0, 8, 1, 1, 0, 0, 0x3F, 0, 0x12, char(0xFF),
                                                char(0xD9)});
        reply("/image-svg",
              R"(<svg xmlns="http://www.w3.org/2000/svg" width="6000" height="6000"><rect width="9" height="9"/></svg>)");
        fake.server().Get("/silence", [this](const httplib::Request&, httplib::Response& res) {
            fake.stall();
            res.set_content("{}", "application/json");
        });
        fake.server().Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/json", [this](size_t, httplib::DataSink& sink) {
                sink.write("{\"Items\":", 9);
                fake.stall();
                return false;
            });
        });
        fake.server().Get("/ads/", [this](const httplib::Request& req, httplib::Response& res) {
            fake.note(req);
            std::lock_guard lock(ads_mutex);
            res.set_content(ads_body, "application/json");
        });
        fake.start();
        utils->files["PublisherConf.json"] = R"({"AdServer":")" + fake.url("") + "/\"}";
    }

    // Lets the transfers finish and then runs frames until `seconds` passed.
    void settle(double seconds = 0.1) {
        client.wait_until_settled(5s);
        engine->seconds(seconds);
    }

    // Runs one request to its end and returns everything it reported. The callbacks hold
    // references to the local o, so the request must be over before this returns.
    Outcomes json(const std::string& path, double seconds = 0.1, bool wait_for_connection = false) {
        Outcomes o;
        TamselAdAdc::HTTPReqJson(
            fake.url(path), [&](const std::string& text) { o.successes.push_back(text); },
            [&](const std::string& text) { o.failures.push_back(text); });
        EXPECT_EQ(o.total(), 0u) << "never inside the call";
        if (wait_for_connection) {
            // A stalled reply never settles: time runs from the connection.
            EXPECT_TRUE(client.wait_until_connected(10s));
            engine->seconds(seconds);
        } else {
            settle(seconds);
        }
        // Gives a wrong second callback time to show itself, such as a timeout reported after a
        // success.
        engine->seconds(3);
        return o;
    }

    void set_ads_body(std::string body) {
        std::lock_guard lock(ads_mutex);
        ads_body = std::move(body);
    }

    std::mutex ads_mutex;
    std::string ads_body = R"({"cfg_show_rate":"7","inst_interval":"30","fcm":false})";
    TempDir dir{"publisher"};
    FakeHttpsServer fake;
    engine::HttpClient& client;
};

TEST_F(PublisherClientTest, EveryReplyEndsInExactlyOneCallbackWithItsText) {
    struct Case {
        const char* path;
        bool success;
        const char* text;  // the success text or the failure text ("" = any)
        // A stalled transfer cannot be waited for, so json() is told to wait for the connection
        // only.
        bool stalls = false;
    };
    // Only the outer braces are checked at this level: {x} succeeds although it is no JSON, while
    // an array or a leading blank fails. Trailing semicolons and line ends are cut off first.
    // /error sends a well-formed body with status 500 and must still fail.
    const Case cases[] = {
        {"/good", true, R"({"Items":[{"Link":"https://l","Image":"https://i"}],"cfg_show_rate":"3"})"},
        {"/semicolon", true, R"({"inst_interval":"30"})"},
        {"/leading-blank", false, "not a valid json"},
        {"/array", false, "not a valid json"},
        {"/error", false, ""},
        {"/braces", true, "{x}"},
        {"/empty-items", true, R"({"Items":[]})"},
        {"/silence", false, "Processing the request Timed Out!", true},
        {"/stall", false, "Processing the request Timed Out!", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // One capture per case, so a timeout line left by /silence cannot satisfy the check for
        // /stall.
        engine::LogCapture log;
        Outcomes o = json(c.path, c.stalls ? 2.5 : 0.1, c.stalls);
        ASSERT_EQ(o.total(), 1u);
        if (c.success) {
            ASSERT_EQ(o.successes.size(), 1u);
            EXPECT_EQ(o.successes[0], c.text);
        } else {
            ASSERT_EQ(o.failures.size(), 1u);
            if (*c.text) {
                EXPECT_EQ(o.failures[0], c.text);
            }
            if (c.stalls) {
                EXPECT_TRUE(log.contains(engine::LogLevel::Error, c.text));
            }
        }
    }
}

TEST_F(PublisherClientTest, SettingsRequestCarriesEncodedValuesAndAReplyThatDoesNotParseFails) {
    std::vector<SimpleWebview::WebAdInfo> infos;
    std::vector<std::string> failures;
    // The first value holds & and = on purpose: sent unencoded it would split into a second
    // parameter b.
    TamselAdAdc::FetchTamselAdcInfo(
        "jp.a&b=c", std::string("chan 9"), [&](const SimpleWebview::WebAdInfo& i) { infos.push_back(i); },
        [&](const std::string& e) { failures.push_back(e); });
    settle();
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(infos[0].cfg_show_rate, "7");
    // The reply has no Layout, so this is the parser's default, whereas the rate and fcm come from
    // the reply.
    EXPECT_EQ(infos[0].Layout, "layout_normal");
    EXPECT_FALSE(infos[0].fcm);
    ASSERT_FALSE(fake.requests().empty());
    // httplib decodes the query; the raw one kept the values apart.
    EXPECT_EQ(fake.requests().back(), "/ads/?b=jp.a&b=c&c=chan 9&f=json&p=android");
    // In the raw address & becomes %26, = becomes %3D and the blank %20. The parameters stand here
    // in the order they are sent; the recorded request above lists them by key.
    EXPECT_EQ(TamselAdAdc::AdcInfoAddress("https://h", "jp.a&b=c", "chan 9"),
              "https://h/ads/?p=android&b=jp.a%26b%3Dc&f=json&c=chan%209");
}

TEST_F(PublisherClientTest, SettingsReplyThatPassesTheBraceCheckButIsNoRecordGoesToFail) {
    // All three bodies start and end with braces. The first is no JSON, the second has text where
    // a list belongs, the third text where a boolean belongs. Each must end in failure and not in
    // a record of defaults.
    for (const char* body : {"{x}", R"({"Items":"none"})", R"({"fcm":"yes"})"}) {
        SCOPED_TRACE(body);
        set_ads_body(body);
        int successes = 0;
        std::vector<std::string> failures;
        TamselAdAdc::FetchTamselAdcInfo(
            "b", std::string("c"), [&](const SimpleWebview::WebAdInfo&) { ++successes; },
            [&](const std::string& e) { failures.push_back(e); });
        settle();
        EXPECT_EQ(successes, 0);
        EXPECT_EQ(failures, std::vector<std::string>{"not a valid json"});
    }
}

TEST_F(PublisherClientTest, ServerAddressMustBeHttpsWithoutAPath) {
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {R"({"AdServer":"https://ads.example/"})", "https://ads.example"},
        {R"({"AdServer":"https://ads.example:8443"})", "https://ads.example:8443"},
        {R"({"AdServer":"https://ads.example/api"})", std::nullopt},
        {R"({"AdServer":"http://ads.example"})", std::nullopt},
        {R"({"AdServer":""})", std::nullopt},
        {"not json", std::nullopt},
    };
    for (const auto& [conf, address] : cases) {
        // The file changes between calls with no reset, so ServerAddress() has to read it anew
        // each time.
        utils->files["PublisherConf.json"] = conf;
        EXPECT_EQ(TamselAdAdc::ServerAddress(), address) << conf;
    }
}

TEST_F(PublisherClientTest, WithoutAnHttpsServerAddressTheSettingsFailAtTheNextFrame) {
    for (const char* conf : {"", R"({"AdServer":""})", R"({"AdServer":"http://ads.example"})"}) {
        utils->files["PublisherConf.json"] = conf;
        int calls = 0;
        std::string error;
        TamselAdAdc::FetchTamselAdcInfo(
            "b", std::nullopt, [&](const SimpleWebview::WebAdInfo&) { ++calls; },
            [&](const std::string& e) { ++calls, error = e; });
        // Even a failure that is known at once waits for the next frame, so a caller is never
        // called back before its own call has returned.
        EXPECT_EQ(calls, 0);
        frames(1);
        EXPECT_EQ(calls, 1) << conf;
        EXPECT_EQ(error, "no ad server configured");
    }
}

TEST_F(PublisherClientTest, AFailedTransferGivesItsMessageAndDetailOnTwoLines) {
    engine::LogCapture log;
    Outcomes o;
    TamselAdAdc::HTTPReqJson(
        "https://127.0.0.1:1/settings", [&](const std::string& text) { o.successes.push_back(text); },
        [&](const std::string& text) { o.failures.push_back(text); });
    settle();
    ASSERT_EQ(o.failures.size(), 1u);
    const std::string& text = o.failures[0];
    const std::string head = "Request Finished with Error! ";
    ASSERT_TRUE(text.starts_with(head)) << text;
    const size_t line_break = text.find('\n');
    ASSERT_NE(line_break, std::string::npos) << text;
    EXPECT_GT(line_break, head.size()) << "the message comes first";
    EXPECT_GT(text.size(), line_break + 1) << "the transfer's detail after the line break";
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, text));
}

TEST_F(PublisherClientTest, ImagesDecodeOrFailOnceEach) {
    struct Case {
        std::string url;
        bool success;
        int width, height;
        const char* failure;
    };
    const Case cases[] = {
        {fake.url("/image-400x300"), true, 400, 300, ""},
        {fake.url("/image-3x1"), true, 3, 1, ""},
        {fake.url("/not-found"), false, 0, 0, ""},
        {fake.url("/image-junk"), false, 0, 0, "not a valid image"},
        {fake.url("/image-huge"), false, 0, 0, "image too large"},
        {fake.url("/image-spinning"), false, 0, 0, "not a valid image"},
        {fake.url("/image-stuffed"), false, 0, 0, "image too large"},
        {fake.url("/image-svg"), false, 0, 0, "not a valid image"},
        {"/relative/picture.png", false, 0, 0, "not an https address"},
        {"http://127.0.0.1/picture.png", false, 0, 0, "not an https address"},
    };
    engine::Node* parent = engine->get().tree().create_node("Panel");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        std::vector<std::shared_ptr<engine::Texture>> textures;
        std::vector<std::string> failures;
        TamselAdAdc::HTTPFetchTexture(
            parent, c.url,
            [&](engine::Weak<engine::Node> p, std::shared_ptr<engine::Texture> t) {
                EXPECT_EQ(p.get(), parent);
                textures.push_back(t);
            },
            [&](const std::string& e) { failures.push_back(e); });
        settle();
        ASSERT_EQ(textures.size() + failures.size(), 1u);
        if (c.success) {
            ASSERT_EQ(textures.size(), 1u);
            EXPECT_EQ(textures[0]->width, c.width);
            EXPECT_EQ(textures[0]->height, c.height);
        } else if (*c.failure) {
            EXPECT_EQ(failures.at(0), c.failure);
        }
    }
}

TEST(PublisherParser, JsonAndHtmlReplies) {
    // ParseJson() reports no error: empty text, an array and malformed text all give a record of
    // defaults with no items, rate "0" and layout_normal.
    EXPECT_TRUE(TamselAdMsgParser::ParseJson("").Items.empty());
    EXPECT_EQ(TamselAdMsgParser::ParseJson("[1,2]").cfg_show_rate, "0");
    EXPECT_EQ(TamselAdMsgParser::ParseJson("{x}").Layout, "layout_normal");
    auto info = TamselAdMsgParser::ParseJson(R"({"Items":[{"Link":"a","Image":"b"}],"inst_interval":45})");
    ASSERT_EQ(info.Items.size(), 1u);
    EXPECT_EQ(info.Items[0].Link, "a");
    EXPECT_EQ(info.cfg_show_rate, "0");
    // The reply holds the number 45, and the record keeps it as text.
    EXPECT_EQ(info.inst_interval, "45");
    EXPECT_TRUE(info.fcm);

    // Semicolons, commas, blanks and line ends are cut from the end only. A leading blank stays,
    // which is why /leading-blank fails the brace check above.
    EXPECT_EQ(TamselAdAdc::TrimReply("{a};\r\n, ;"), "{a}");
    EXPECT_EQ(TamselAdAdc::TrimReply(" {a}"), " {a}");
}

TEST_F(ServicesTest, HtmlItemsTakeThePublishersAddressForTheirPictures) {
    utils->files["PublisherConf.json"] = R"({"AdServer":"https://pub.example/"})";
    // The second anchor has no href, so it is dropped together with its picture and the third
    // anchor becomes Items[1]. Joining the server address and /p/1.png must leave a single slash
    // between them.
    auto info = TamselAdMsgParser::ParseHtml(
        "<a href=\"https://x/1\">\r\n<img src=\"/p/1.png\"></a><a name=\"n\"><img src=\"/p/2.png\"></a>"
        "<a href=\"https://x/3\"><img src=\"/p/3.png\"></a>");
    ASSERT_EQ(info.Items.size(), 2u);
    EXPECT_EQ(info.Items[0].Link, "https://x/1");
    EXPECT_EQ(info.Items[0].Image, "https://pub.example/p/1.png");
    EXPECT_EQ(info.Items[1].Image, "https://pub.example/p/3.png");
}

}  // namespace services_tests
