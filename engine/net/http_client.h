#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"

namespace engine {

// The final state of a request; exactly one per request.
enum class HttpOutcome { finished, error, aborted, connect_timeout, processing_timeout };

const char* to_string(HttpOutcome outcome);

struct HttpResponse {
    HttpOutcome outcome = HttpOutcome::error;
    long status = 0;    // HTTP status when outcome == finished
    std::string body;   // raw bytes (text or image)
    std::string error;  // a short reason otherwise (never the body)

    bool successful() const { return outcome == HttpOutcome::finished && status >= 200 && status < 300; }
};

using HttpCallback = std::function<void(const HttpResponse&)>;

// A request's handle: index + generation, null when zero.
struct HttpRequestId {
    uint32_t index = 0;
    uint32_t generation = 0;
    explicit operator bool() const { return index != 0; }
    friend bool operator==(HttpRequestId, HttpRequestId) = default;
};

// The engine's HTTP client. Transfers run on one worker thread (libcurl);
// their final states are handed to the main thread and delivered from the
// frame loop, one callback per request, never inside the call that started
// it and never after the client is gone.
//
// Time-outs are measured on the machine's monotonic clock, whatever the
// front-end (a headless run's virtual time passes far faster than a
// connection is made), and checked every frame; a test that means to time a
// request out gives its own clock. A timed-out transfer is cancelled on the
// worker and whatever it still brings is dropped. A GET's connect time-out runs until the connection
// is up (for https: until the TLS handshake is done), then its processing
// time-out runs until the reply is complete, so a stalled body times out too.
// A form POST has one whole-request time-out, reported as a connect time-out
// while not yet connected and as a processing time-out after.
//
// Only https is spoken; TLS verifies the chain and the host name, always.
// Redirects are not followed. Bodies are never logged.
class HttpClient : public System {
public:
    // A reply body larger than this ends in `error` ("response too large").
    static constexpr size_t default_max_body = 16u * 1024 * 1024;

    explicit HttpClient(Engine& engine);
    ~HttpClient() override;
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The current engine's client, added to it on first use.
    static HttpClient& instance();

    // GET with separate connect and processing time-outs.
    HttpRequestId get(std::string url, double connect_timeout_s, double processing_timeout_s, HttpCallback done);
    HttpRequestId get(std::string url, double connect_timeout_s, double processing_timeout_s, size_t max_body_bytes,
                      HttpCallback done);
    // Form POST (application/x-www-form-urlencoded) with one whole-request time-out.
    HttpRequestId post_form(std::string url, std::vector<std::pair<std::string, std::string>> fields,
                            double timeout_s, HttpCallback done);
    // A request refused by its caller: the callback runs at the next frame
    // with outcome error and this reason, like any refused request.
    HttpRequestId fail_at_next_frame(std::string reason, HttpCallback done);
    // The callback then runs once, at the next frame, with outcome aborted.
    // A request already settled or unknown is left alone.
    void abort(HttpRequestId id);
    bool in_flight(HttpRequestId id) const;
    size_t pending_count() const;
    // A transfer is under way on the worker (not one refused or aborted).
    bool awaits_outside() const override;

    // The clock deadlines count on, in seconds (steady by default). Tests
    // only: a clock they advance themselves, or the engine's virtual one.
    using Clock = std::function<double()>;
    void set_deadline_clock(Clock clock);
    static double monotonic_seconds();

    // Trusts the certificates of this PEM file in addition to the system's
    // (chain and host name are still verified); false, and nothing added,
    // when the file cannot be read or holds no certificate.
    bool add_certificate_authority(std::string pem_file);
    // Tests only: allow plain http to 127.0.0.1/localhost (refused otherwise).
    void allow_plain_http_on_loopback(bool allow);
    // Tests only: blocks (a condition variable, no sleep) until every request
    // in flight has its transfer settled on the worker, at most `max`; the
    // next frame then delivers the callbacks. False when `max` ran out.
    bool wait_until_settled(std::chrono::milliseconds max);
    // Tests only: blocks until the request is connected or settled, at most `max`.
    bool wait_until_connected(HttpRequestId id, std::chrono::milliseconds max);
    // Tests only: the same for every request in flight.
    bool wait_until_connected(std::chrono::milliseconds max);

    void pre_update() override;

    // Percent-encoding of a query or form value (RFC 3986 unreserved kept).
    static std::string url_encode(std::string_view value);

private:
    struct Transfer;
    struct Pending;
    class Worker;

    HttpRequestId start(std::shared_ptr<Transfer> transfer, HttpCallback done, double connect_timeout_s,
                        double processing_timeout_s, bool whole_request_timeout);
    HttpRequestId new_id();
    Pending* find(HttpRequestId id);
    const Pending* find(HttpRequestId id) const;
    void resolve(size_t slot, HttpResponse response);
    std::string refusal(const std::string& url) const;

    Engine& engine_;
    std::unique_ptr<Worker> worker_;
    std::vector<std::unique_ptr<Pending>> slots_;  // index - 1
    std::vector<uint32_t> generations_;
    std::vector<uint32_t> free_;
    std::vector<std::string> authorities_;
    bool plain_http_on_loopback_ = false;
    Clock clock_ = &HttpClient::monotonic_seconds;
};

HttpClient& install_http_client(Engine& engine);

}  // namespace engine
