/*
 * Checks the HTTP client mostly against real local servers. Requests are worked on outside the
 * frame loop, while replies are handed over when the engine steps a frame, so a test starts a
 * request, waits for the worker and then steps. Deadlines follow a clock that can be replaced; the
 * fixture ties it to engine time, so a time-out is reached by stepping frames. The tests look at
 * the outcome, at the number of callbacks and at the frame in which they come.
 */
#include "engine/net/http_client.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/net/network_reachability.h"
#include "tests/support/fake_https_server.h"
#include "tests/support/test_engine.h"

using namespace engine;
using namespace std::chrono_literals;
using testing_support::FakeHttpsServer;
using testing_support::SilentPort;
using testing_support::TempDir;
using testing_support::TestEngine;

namespace {

// Every reply a request got; a test expects exactly one.
struct Replies {
    std::vector<HttpResponse> got;
    HttpCallback callback() {
        // The callback holds this object's address, so a Replies must stay in place until its
        // request has settled.
        return [this](const HttpResponse& r) { got.push_back(r); };
    }
    const HttpResponse& only() const {
        EXPECT_EQ(got.size(), 1u);
        // at() throws when there was no reply, so the test stops here instead of reading past the
        // vector.
        return got.at(0);
    }
};

class HttpClientTest : public ::testing::Test {
protected:
    HttpClientTest() : certs_dir("http"), fake(certs_dir.path()), client(install_http_client(*engine)) {
        // The fake server's certificate comes from its own authority. Without this line its
        // requests would end as errors, as the test with the unknown authority shows.
        client.add_certificate_authority(fake.ca_file().string());
        // Deadlines on the test's own clock, moved with the frames: time-outs
        // come without waiting for them.
        client.set_deadline_clock([this] { return engine->time().realtime_since_startup(); });
        fake.server().Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("{\"a\":1}", "application/json");
        });
        fake.server().Get("/headers", [](const httplib::Request& req, httplib::Response& res) {
            // Sends the request header back as the body, so the test can see what the client asked
            // for.
            res.set_content(req.get_header_value("Cache-Control"), "text/plain");
        });
        fake.server().Get("/status/(\\d+)", [](const httplib::Request& req, httplib::Response& res) {
            res.status = std::stoi(req.matches[1]);
            res.set_content("oops", "text/plain");
        });
        fake.server().Get("/silence", [this](const httplib::Request&, httplib::Response& res) {
            // Holds the reply back until the fake is released, so the request gets a connection
            // but no answer.
            fake.stall();
            res.set_content("late", "text/plain");
        });
        fake.server().Get("/stalled-body", [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain", [this](size_t, httplib::DataSink& sink) {
                // Sends the head and the first 10 bytes of a body and then goes quiet, which
                // leaves a reply begun but not complete.
                sink.write("{\"Items\":[", 10);
                fake.stall();
                return false;
            });
        });
        fake.server().Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(5000, 'x'), "text/plain");
        });
        fake.server().Post("/form", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
        });
        fake.start();
    }

    // Lets the worker finish, then delivers at the next frame.
    void settle() {
        ASSERT_TRUE(client.wait_until_settled(10s));
        engine.frames(1);
    }

    // The order matters, since members are built as declared: the folder before the server that
    // gets its path, and the engine before client, which refers to the object installed in it.
    TempDir certs_dir;
    TestEngine engine{"http"};
    FakeHttpsServer fake;
    HttpClient& client;
    Replies replies;
};

TEST_F(HttpClientTest, GoodReplyArrivesOnceAtTheNextFrameNeverInsideTheCall) {
    // The two numbers are limits in seconds, first for connecting and then for processing.
    client.get(fake.url("/hello"), 2, 2, replies.callback());
    EXPECT_TRUE(replies.got.empty());
    settle();
    const HttpResponse& r = replies.only();
    EXPECT_EQ(r.outcome, HttpOutcome::finished);
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "{\"a\":1}");
    EXPECT_TRUE(r.successful());
    // Goes past both limits of 2 seconds, to show that no time-out follows a request that has
    // already finished.
    engine.seconds(5);
    EXPECT_EQ(replies.got.size(), 1u);
    EXPECT_EQ(client.pending_count(), 0u);
}

TEST_F(HttpClientTest, GetAsksForNoCachedCopy) {
    client.get(fake.url("/headers"), 2, 2, replies.callback());
    settle();
    EXPECT_EQ(replies.only().body, "no-cache");
}

TEST_F(HttpClientTest, ErrorStatusesFinishWithTheirStatusAndAreNotSuccessful) {
    for (int status : {404, 500, 503}) {
        // A new Replies per status, because only() expects a single reply.
        Replies each;
        client.get(fake.url("/status/" + std::to_string(status)), 2, 2, each.callback());
        settle();
        // An error status is still a complete exchange, so the outcome is finished; successful()
        // takes the status into account as well.
        EXPECT_EQ(each.only().outcome, HttpOutcome::finished) << status;
        EXPECT_EQ(each.only().status, status);
        EXPECT_FALSE(each.only().successful());
    }
}

TEST_F(HttpClientTest, DeadlinesCountOnTheMonotonicClockNotOnTheFrames) {
    double real = 100;
    // Replaces the fixture's clock with a variable that moves only when the test moves it, so
    // frames and deadlines come apart.
    client.set_deadline_clock([&real] { return real; });
    SilentPort silent;
    client.get("https://127.0.0.1:" + std::to_string(silent.port()) + "/", 2, 2, replies.callback());
    client.post_form("https://127.0.0.1:" + std::to_string(silent.port()) + "/", {{"params", "x"}}, 3,
                     replies.callback());
    // A headless run steps many seconds of virtual time in an instant.
    engine.seconds(30);
    EXPECT_TRUE(replies.got.empty());
    // True while a request still waits for its peer, and false again below once both have timed
    // out.
    EXPECT_TRUE(client.awaits_outside());
    // The clock goes from 100 to 102.1: past the get's limit of 2 seconds, but not past the post's
    // limit of 3.
    real += 2.1;
    engine.frames(1);
    ASSERT_EQ(replies.got.size(), 1u);
    EXPECT_EQ(replies.got[0].outcome, HttpOutcome::connect_timeout);
    // Now 103.1, which passes the post's limit too. Its single limit also covers connecting, hence
    // the connect time-out.
    real += 1;
    engine.frames(1);
    ASSERT_EQ(replies.got.size(), 2u);
    EXPECT_EQ(replies.got[1].outcome, HttpOutcome::connect_timeout);
    EXPECT_FALSE(client.awaits_outside());
}

TEST_F(HttpClientTest, ServerThatStaysSilentTimesOutInProcessing) {
    HttpRequestId id = client.get(fake.url("/silence"), 2, 2, replies.callback());
    // Waits until the connection stands, so that the processing limit is the one running. Without
    // this the deadline could fall in the connecting phase and give another outcome.
    ASSERT_TRUE(client.wait_until_connected(id, 10s));
    engine.seconds(1.9);
    EXPECT_TRUE(replies.got.empty());
    // 1.9 and 0.6 make 2.5 seconds, past the limit of 2.
    engine.seconds(0.6);
    EXPECT_EQ(replies.only().outcome, HttpOutcome::processing_timeout);
    EXPECT_FALSE(client.in_flight(id));
    // The late reply that follows is dropped.
    fake.release();
    ASSERT_TRUE(client.wait_until_settled(10s));
    engine.seconds(1);
    EXPECT_EQ(replies.got.size(), 1u);
}

TEST_F(HttpClientTest, BodyThatStallsHalfWayTimesOutInProcessing) {
    HttpRequestId id = client.get(fake.url("/stalled-body"), 2, 2, replies.callback());
    ASSERT_TRUE(client.wait_until_connected(id, 10s));
    // The bytes that did arrive do not count as a reply: the processing limit covers the body to
    // its end.
    engine.seconds(2.5);
    EXPECT_EQ(replies.only().outcome, HttpOutcome::processing_timeout);
}

TEST_F(HttpClientTest, PeerThatNeverCompletesTheHandshakeTimesOutConnecting) {
    SilentPort silent;
    client.get("https://127.0.0.1:" + std::to_string(silent.port()) + "/", 2, 2, replies.callback());
    engine.seconds(1.9);
    EXPECT_TRUE(replies.got.empty());
    // 1.9 and 0.2 make 2.1 seconds, just past the connect limit of 2.
    engine.seconds(0.2);
    EXPECT_EQ(replies.only().outcome, HttpOutcome::connect_timeout);
}

TEST_F(HttpClientTest, CompletionAndDeadlineInOneFrameGiveOneCallbackTheCompletion) {
    client.get(fake.url("/hello"), 2, 2, replies.callback());
    // The reply is ready but not delivered, because no frame has run yet.
    ASSERT_TRUE(client.wait_until_settled(10s));
    // One single frame of 5 seconds: it finds the finished reply and a deadline of 2 seconds long
    // past, and the reply must win.
    engine->step(5.0);
    engine.seconds(3);
    EXPECT_EQ(replies.only().outcome, HttpOutcome::finished);
}

TEST_F(HttpClientTest, AbortDeliversAbortedOnceAtTheNextFrame) {
    HttpRequestId id = client.get(fake.url("/silence"), 2, 2, replies.callback());
    client.abort(id);
    // A second abort before the frame adds no second callback.
    client.abort(id);
    EXPECT_TRUE(replies.got.empty());
    engine.frames(1);
    EXPECT_EQ(replies.only().outcome, HttpOutcome::aborted);
    client.abort(id);  // settled: nothing more
    engine.seconds(3);
    EXPECT_EQ(replies.got.size(), 1u);
}

TEST_F(HttpClientTest, ReplyOverTheSizeCapIsAnError) {
    // This overload takes a cap on the body in bytes. The server sends 5000 against 4096, and the
    // reply comes back as an error with an empty body, not a shortened one.
    client.get(fake.url("/big"), 2, 2, 4096, replies.callback());
    settle();
    EXPECT_EQ(replies.only().outcome, HttpOutcome::error);
    EXPECT_EQ(replies.only().error, "response too large");
    EXPECT_TRUE(replies.only().body.empty());
}

TEST_F(HttpClientTest, FormPostSendsEncodedFields) {
    client.post_form(fake.url("/form"), {{"params", "a+b=c/d"}, {"x", "中"}}, 3, replies.callback());
    settle();
    // A plain + in a form means a space, so it has to go out as %2B. The Chinese character becomes
    // its three UTF-8 bytes, E4 B8 AD.
    EXPECT_EQ(replies.only().body, "application/x-www-form-urlencoded|params=a%2Bb%3Dc%2Fd&x=%E4%B8%AD");
}

TEST_F(HttpClientTest, FormPostHasOneWholeRequestTimeOut) {
    fake.server().Post("/slow", [this](const httplib::Request&, httplib::Response&) { fake.stall(); });
    HttpRequestId id = client.post_form(fake.url("/slow"), {{"params", "x"}}, 3, replies.callback());
    ASSERT_TRUE(client.wait_until_connected(id, 10s));
    // The single limit is 3 seconds: nothing at 2.9, the time-out at 3.1. As the connection
    // already stood, the outcome names processing.
    engine.seconds(2.9);
    EXPECT_TRUE(replies.got.empty());
    engine.seconds(0.2);
    EXPECT_EQ(replies.only().outcome, HttpOutcome::processing_timeout);
}

TEST_F(HttpClientTest, CallbackMayStartAnotherRequest) {
    client.get(fake.url("/hello"), 2, 2, [&](const HttpResponse&) {
        // Runs while the client is delivering a reply, so the client must cope with a request
        // added at that moment.
        client.get(fake.url("/hello"), 2, 2, replies.callback());
    });
    settle();
    // The first settle delivers the outer reply only; the inner one needs a frame of its own.
    EXPECT_TRUE(replies.got.empty());
    settle();
    EXPECT_EQ(replies.only().outcome, HttpOutcome::finished);
}

TEST(HttpClientTls, CertificateFromAnUnknownAuthorityOrForAnotherHostFails) {
    TempDir dir("tls");
    TestEngine engine("tls");
    HttpClient& client = install_http_client(*engine);
    FakeHttpsServer untrusted(dir.path() / "untrusted");
    // Its authority is accepted below, but its certificate is made out to another host name. So
    // the two servers fail for different reasons: one for its issuer, one for its name.
    FakeHttpsServer other_host(dir.path() / "other", {"other.example"});
    client.add_certificate_authority(other_host.ca_file().string());
    for (auto* fake : {&untrusted, &other_host}) {
        fake->server().Get("/", [](const httplib::Request&, httplib::Response& res) { res.set_content("x", "t"); });
        fake->start();
    }
    Replies a, b;
    client.get(untrusted.url("/"), 2, 2, a.callback());
    client.get(other_host.url("/"), 2, 2, b.callback());
    ASSERT_TRUE(client.wait_until_settled(10s));
    engine.frames(1);
    EXPECT_EQ(a.only().outcome, HttpOutcome::error);
    EXPECT_EQ(b.only().outcome, HttpOutcome::error);
    EXPECT_TRUE(a.only().body.empty());
}

TEST(HttpClientRefusals, PlainHttpOffLoopbackBadAddressesAndNoNetworkFailAtTheNextFrame) {
    TestEngine engine("refuse");
    HttpClient& client = install_http_client(*engine);
    // Allowed on purpose, so the first case is refused for its host, which is not loopback, and
    // the second for its scheme, although it is on loopback.
    client.allow_plain_http_on_loopback(true);
    struct Case {
        const char* url;
        bool reachable;
        const char* error;
    };
    const Case cases[] = {
        {"http://example.com/ads/", true, "only https is allowed"},
        {"ftp://127.0.0.1/x", true, "only https is allowed"},
        {"not a url", true, "bad address"},
        {"https://127.0.0.1:1/", false, "network not reachable"},
    };
    for (const Case& c : cases) {
        // Set anew for each case and restored at the end of the pass. The last case has an
        // acceptable address, so the missing network is what stops it.
        ScopedNetworkReachability reach(c.reachable ? NetworkReachability::ReachableViaLocalAreaNetwork
                                                    : NetworkReachability::NotReachable);
        Replies replies;
        client.get(c.url, 2, 2, replies.callback());
        // A refusal is known at once, yet it is delivered like a reply: at the next frame and not
        // from within get().
        EXPECT_TRUE(replies.got.empty()) << c.url;
        engine.frames(1);
        EXPECT_EQ(replies.only().outcome, HttpOutcome::error) << c.url;
        EXPECT_EQ(replies.only().error, c.error) << c.url;
    }
}

TEST(HttpClientRefusals, PlainHttpOnLoopbackOnlyWhenAllowed) {
    TestEngine engine("plain");
    HttpClient& client = install_http_client(*engine);
    httplib::Server plain;
    // One request per connection, so no idle connection holds up the server's end.
    plain.set_keep_alive_max_count(1);
    plain.Get("/", [](const httplib::Request&, httplib::Response& res) { res.set_content("plain", "text/plain"); });
    // Binding before the thread starts makes the free port known for the address below.
    int port = plain.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { plain.listen_after_bind(); });
    while (!plain.is_running()) std::this_thread::yield();
    std::string url = "http://127.0.0.1:" + std::to_string(port) + "/";

    Replies refused, allowed;
    client.get(url, 2, 2, refused.callback());
    engine.frames(1);
    EXPECT_EQ(refused.only().error, "only https is allowed");

    client.allow_plain_http_on_loopback(true);
    client.get(url, 2, 2, allowed.callback());
    ASSERT_TRUE(client.wait_until_settled(10s));
    engine.frames(1);
    EXPECT_EQ(allowed.only().body, "plain");
    // Must come before join, because the thread stays in listen_after_bind until the server is
    // stopped.
    plain.stop();
    thread.join();
}

TEST(HttpClientLifetime, NoCallbackAfterTheEngineIsGone) {
    TempDir dir("gone");
    FakeHttpsServer fake(dir.path());
    fake.server().Get("/silence", [&](const httplib::Request&, httplib::Response&) { fake.stall(); });
    fake.start();
    // Declared outside the block, so it outlives the engine and would record a callback that came
    // too late.
    Replies replies;
    {
        TestEngine engine("gone");
        HttpClient& client = install_http_client(*engine);
        client.add_certificate_authority(fake.ca_file().string());
        client.get(fake.url("/silence"), 2, 2, replies.callback());
        engine.frames(2);
    }
    EXPECT_TRUE(replies.got.empty());
}

TEST(HttpClientIds, ReusedSlotGetsANewGenerationSoAStaleIdIsDead) {
    TestEngine engine("ids");
    HttpClient& client = install_http_client(*engine);
    // Plain HTTP is refused without any network traffic, so the request ends at the next frame and
    // frees its slot. A null callback is accepted.
    HttpRequestId first = client.get("http://example.com/", 1, 1, nullptr);
    engine.frames(1);
    HttpRequestId second = client.get("http://example.com/", 1, 1, nullptr);
    EXPECT_EQ(first.index, second.index);
    EXPECT_NE(first.generation, second.generation);
    // Both ids share an index, so the generation alone tells the old request from the new one in
    // that slot.
    EXPECT_FALSE(client.in_flight(first));
    EXPECT_TRUE(client.in_flight(second));
    EXPECT_FALSE(HttpRequestId{});
}

}  // namespace
