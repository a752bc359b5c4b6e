/*
 * Runs HTTP requests on one worker thread and hands their outcomes back on the main thread. get
 * and post_form build a Transfer, start puts it in a slot and submits it, and the Worker drives it
 * through a libcurl multi handle until it settles. pre_update collects settled transfers, applies
 * the deadlines and runs the callbacks, so a callback never runs inside get, post_form or abort.
 * The threads meet in the Worker's queues and in the Transfer's two atomic flags; slots, ids and
 * deadlines belong to the main thread and take no lock.
 */
#include "engine/net/http_client.h"

#include <curl/curl.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/core/log.h"
#include "engine/net/network_reachability.h"

namespace engine {

const char* to_string(HttpOutcome outcome) {
    switch (outcome) {
        case HttpOutcome::finished: return "finished";
        case HttpOutcome::error: return "error";
        case HttpOutcome::aborted: return "aborted";
        case HttpOutcome::connect_timeout: return "connect_timeout";
        case HttpOutcome::processing_timeout: return "processing_timeout";
    }
    return "unknown";
}

namespace {

void global_init() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct UrlParts {
    std::string scheme;
    std::string host;
};

// Splits an address with libcurl's own parser, so that refusal reads it as the transfer will. An
// address without a scheme does not parse, since no flag asks for a guessed one. The two texts
// belong to libcurl and are copied before curl_free, which accepts the null a failed get leaves.
std::optional<UrlParts> parse_url(const std::string& url) {
    CURLU* handle = curl_url();
    if (!handle) return std::nullopt;
    std::optional<UrlParts> parts;
    if (curl_url_set(handle, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char* scheme = nullptr;
        char* host = nullptr;
        if (curl_url_get(handle, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
            curl_url_get(handle, CURLUPART_HOST, &host, 0) == CURLUE_OK)
            parts = UrlParts{scheme, host};
        curl_free(scheme);
        curl_free(host);
    }
    curl_url_cleanup(handle);
    return parts;
}

bool is_loopback(const std::string& host) {
    return host == "127.0.0.1" || host == "localhost" || host == "[::1]" || host == "::1";
}

}  // namespace

// One transfer, shared by the main thread and the worker. The worker alone
// touches the easy handle and the reply fields until it sets `settled`.
struct HttpClient::Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string url;
    std::string post_fields;
    std::vector<std::string> authorities;
    size_t max_body = default_max_body;

    std::string body;
    bool too_large = false;
    char error_buffer[CURL_ERROR_SIZE] = {};
    CURLcode code = CURLE_OK;
    long status = 0;
    std::atomic<bool> connected{false};
    std::atomic<bool> settled{false};

    // The handle goes before the header list, because libcurl keeps a pointer to the list instead
    // of a copy. By then the handle must have left the multi handle.
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }

    // Meant for a settled transfer. too_large is tested first, since the refusal in on_body also
    // leaves a write error in code. CURLE_OK means that an answer came, whatever its status: a 404
    // counts as finished.
    HttpResponse response() const {
        HttpResponse r;
        if (too_large) {
            r.error = "response too large";
        } else if (code == CURLE_OK) {
            r.outcome = HttpOutcome::finished;
            r.status = status;
            r.body = body;
        } else {
            r.error = curl_easy_strerror(code);
            if (error_buffer[0]) r.error += std::string(": ") + error_buffer;
        }
        return r;
    }
};

// The main thread's record of a request, kept in slots_ until its result is delivered. Once
// immediate is set the result is fixed, and the deadlines no longer apply.
struct HttpClient::Pending {
    HttpRequestId id;
    std::shared_ptr<Transfer> transfer;  // null for a request refused at once
    HttpCallback done;
    double started = 0;
    double connect_timeout = 0;
    double processing_timeout = 0;
    bool whole_request_timeout = false;
    // The time of the first pre_update that saw the connection, negative until then. The
    // processing deadline counts from here.
    double connected_at = -1;
    std::optional<HttpResponse> immediate;  // delivered at the next frame
};

// The worker thread: one curl multi handle, fed through queues under one
// mutex and woken by curl_multi_wakeup.
class HttpClient::Worker {
public:
    Worker() : multi_(curl_multi_init()) {
        if (!multi_) throw std::runtime_error("HttpClient: curl_multi_init failed");
        // Started in the body and not in the initialiser list: run uses the mutex and the queues,
        // which are declared after thread_ and would not be built yet.
        thread_ = std::thread([this] { run(); });
    }

    // The thread is joined before active_ is touched, which until then belongs to the worker.
    // Handles leave the multi handle before the map lets go of the transfers, whose destructor
    // cleans them up. Transfers still in incoming_ are not started.
    ~Worker() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        curl_multi_wakeup(multi_);
        thread_.join();
        for (auto& [easy, transfer] : active_) curl_multi_remove_handle(multi_, easy);
        active_.clear();
        curl_multi_cleanup(multi_);
    }

    void submit(std::shared_ptr<Transfer> transfer) {
        {
            std::lock_guard lock(mutex_);
            incoming_.push_back(std::move(transfer));
        }
        curl_multi_wakeup(multi_);
    }

    void cancel(std::shared_ptr<Transfer> transfer) {
        {
            std::lock_guard lock(mutex_);
            cancels_.push_back(std::move(transfer));
        }
        curl_multi_wakeup(multi_);
    }

    std::vector<std::shared_ptr<Transfer>> take_settled() {
        std::lock_guard lock(mutex_);
        return std::exchange(settled_, {});
    }

    // pred runs under mutex_. The flags it tests are set under the same mutex, so a change cannot
    // slip in between the test and the sleep. False means that max ran out with pred still false.
    template <class Pred>
    bool wait(std::chrono::milliseconds max, Pred pred) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, max, pred);
    }

private:
    static size_t on_body(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        size_t n = size * count;
        // Tested before appending, so body never grows past max_body: with a limit of 100 and 90
        // bytes held, a piece of 20 is refused whole, while one of 10 still fits.
        if (t->body.size() + n > t->max_body) {
            t->too_large = true;
            return 0;  // ends the transfer with a write error
        }
        t->body.append(data, n);
        return n;
    }

    // libcurl calls this on the worker thread while it sets up TLS. The extra authorities join
    // those already in the store instead of replacing them, and a file that no longer opens fails
    // the transfer.
    static CURLcode on_ssl_context(CURL*, void* ssl_ctx, void* user) {
        auto* t = static_cast<Transfer*>(user);
        X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(ssl_ctx));
        for (const std::string& file : t->authorities) {
            FILE* f = std::fopen(file.c_str(), "rb");
            if (!f) return CURLE_SSL_CACERT_BADFILE;
            // One file may hold several certificates; the loop ends at the first read that yields
            // none. The store takes its own reference, so this one is released at once.
            while (X509* cert = PEM_read_X509(f, nullptr, nullptr, nullptr)) {
                X509_STORE_add_cert(store, cert);
                X509_free(cert);
            }
            std::fclose(f);
        }
        return CURLE_OK;
    }

    void start(const std::shared_ptr<Transfer>& t) {
        CURL* easy = t->easy;
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Worker::on_body);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->error_buffer);
        curl_easy_setopt(easy, CURLOPT_PRIVATE, t.get());
        if (!t->authorities.empty()) {
            curl_easy_setopt(easy, CURLOPT_CA_CACHE_TIMEOUT, 0L);
            curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, &Worker::on_ssl_context);
            curl_easy_setopt(easy, CURLOPT_SSL_CTX_DATA, t.get());
        }
        // A handle that was not added never yields a message, so the failure is settled here and
        // reaches the callback as an error.
        if (curl_multi_add_handle(multi_, easy) != CURLM_OK) {
            t->code = CURLE_FAILED_INIT;
            settle(t);
            return;
        }
        active_.emplace(easy, t);
    }

    void settle(const std::shared_ptr<Transfer>& t) {
        {
            std::lock_guard lock(mutex_);
            t->settled.store(true, std::memory_order_release);
            settled_.push_back(t);
        }
        changed_.notify_all();
    }

    // Ends a transfer whose result the main thread has already fixed, by an abort or a timeout, so
    // it does not go into settled_. The flag is set even when the transfer is no longer in
    // active_, which lets a waiter holding it wake.
    void drop(const std::shared_ptr<Transfer>& t) {
        auto it = active_.find(t->easy);
        if (it != active_.end()) {
            curl_multi_remove_handle(multi_, t->easy);
            active_.erase(it);
        }
        {
            std::lock_guard lock(mutex_);
            t->settled.store(true, std::memory_order_release);
        }
        changed_.notify_all();
    }

    void run() {
        for (;;) {
            std::vector<std::shared_ptr<Transfer>> incoming, cancels;
            {
                std::lock_guard lock(mutex_);
                if (stopping_) return;
                incoming.swap(incoming_);
                cancels.swap(cancels_);
            }
            // Starts come before cancels: a request submitted and aborted between two rounds is in
            // both lists, and dropping it first would find nothing in active_ and then let it run.
            for (auto& t : incoming) start(t);
            for (auto& t : cancels) drop(t);

            int running = 0;
            curl_multi_perform(multi_, &running);
            // Must come before the messages are read: a quick transfer can connect and finish
            // within one perform, and the loop below takes it out of active_.
            note_connections();
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                auto it = active_.find(msg->easy_handle);
                if (it == active_.end()) continue;
                std::shared_ptr<Transfer> t = it->second;
                // Read before the handle is removed, because removal invalidates msg.
                t->code = msg->data.result;
                curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &t->status);
                curl_multi_remove_handle(multi_, t->easy);
                active_.erase(it);
                settle(t);
            }
            // Sleeps for at most a second, less on socket activity, a libcurl timer or a wakeup. A
            // wakeup sent before the poll begins makes it return at once, so work queued since the
            // swap is not left waiting.
            curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
        }
    }

    // A transfer counts as connected once the request can go out: the TCP
    // connection, and for https the TLS handshake, are done.
    void note_connections() {
        bool any = false;
        for (auto& [easy, t] : active_) {
            if (t->connected.load()) continue;
            curl_off_t pretransfer = 0;
            if (curl_easy_getinfo(easy, CURLINFO_PRETRANSFER_TIME_T, &pretransfer) == CURLE_OK && pretransfer > 0) {
                std::lock_guard lock(mutex_);
                t->connected.store(true);
                any = true;
            }
        }
        if (any) changed_.notify_all();
    }

    CURLM* multi_;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool stopping_ = false;
    std::vector<std::shared_ptr<Transfer>> incoming_, cancels_, settled_;
    std::map<CURL*, std::shared_ptr<Transfer>> active_;  // worker only
};

HttpClient::HttpClient(Engine& engine) : engine_(engine) {
    global_init();
    worker_ = std::make_unique<Worker>();
}

HttpClient::~HttpClient() {
    // The worker stops first; pending callbacks are dropped unrun.
    worker_.reset();
    slots_.clear();
}

HttpClient& HttpClient::instance() { return install_http_client(Engine::current()); }

HttpClient& install_http_client(Engine& engine) {
    if (HttpClient* existing = engine.system<HttpClient>()) return *existing;
    return engine.add_system(std::make_unique<HttpClient>(engine));
}

// Escapes bytes, not characters: a space becomes %20, and the UTF-8 bytes C3 A9 become %C3%A9. The
// unsigned type matters, since a negative char would give a negative index into hex.
std::string HttpClient::url_encode(std::string_view value) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : value) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Gives the reason to refuse an address, or an empty text when it may go out. Plain http needs
// both the switch and a loopback host.
std::string HttpClient::refusal(const std::string& url) const {
    if (!network_reachable()) return "network not reachable";
    auto parts = parse_url(url);
    if (!parts) return "bad address";
    if (parts->scheme == "https") return {};
    if (parts->scheme == "http" && plain_http_on_loopback_ && is_loopback(parts->host)) return {};
    return "only https is allowed";
}

HttpRequestId HttpClient::get(std::string url, double connect_timeout_s, double processing_timeout_s,
                              HttpCallback done) {
    return get(std::move(url), connect_timeout_s, processing_timeout_s, default_max_body, std::move(done));
}

HttpRequestId HttpClient::get(std::string url, double connect_timeout_s, double processing_timeout_s,
                              size_t max_body_bytes, HttpCallback done) {
    auto t = std::make_shared<Transfer>();
    t->url = std::move(url);
    t->max_body = max_body_bytes;
    t->headers = curl_slist_append(t->headers, "Cache-Control: no-cache");
    t->headers = curl_slist_append(t->headers, "Pragma: no-cache");
    return start(std::move(t), std::move(done), connect_timeout_s, processing_timeout_s, false);
}

HttpRequestId HttpClient::post_form(std::string url, std::vector<std::pair<std::string, std::string>> fields,
                                    double timeout_s, HttpCallback done) {
    auto t = std::make_shared<Transfer>();
    t->url = std::move(url);
    for (auto& [key, value] : fields) {
        if (!t->post_fields.empty()) t->post_fields += '&';
        t->post_fields += url_encode(key) + "=" + url_encode(value);
    }
    return start(std::move(t), std::move(done), timeout_s, timeout_s, true);
}

HttpRequestId HttpClient::fail_at_next_frame(std::string reason, HttpCallback done) {
    auto pending = std::make_unique<Pending>();
    pending->id = new_id();
    pending->done = std::move(done);
    pending->immediate = HttpResponse{HttpOutcome::error, 0, {}, std::move(reason)};
    HttpRequestId id = pending->id;
    slots_[id.index - 1] = std::move(pending);
    return id;
}

// Hands out a slot number counted from 1, with a generation that grows at each reuse. The first
// request gets {1, 1}; once it is resolved the next gets {1, 2}, and find no longer matches the
// old id. Generation 0 is skipped on wrapping. The slot stays null until the caller fills it.
HttpRequestId HttpClient::new_id() {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        slots_.emplace_back();
        generations_.push_back(0);
        index = static_cast<uint32_t>(slots_.size());
    }
    uint32_t& generation = generations_[index - 1];
    if (++generation == 0) generation = 1;
    return {index, generation};
}

HttpRequestId HttpClient::start(std::shared_ptr<Transfer> transfer, HttpCallback done, double connect_timeout_s,
                                double processing_timeout_s, bool whole_request_timeout) {
    auto pending = std::make_unique<Pending>();
    pending->id = new_id();
    pending->done = std::move(done);
    pending->started = clock_();
    pending->connect_timeout = connect_timeout_s;
    pending->processing_timeout = processing_timeout_s;
    pending->whole_request_timeout = whole_request_timeout;

    std::string refused = refusal(transfer->url);
    CURL* easy = refused.empty() ? curl_easy_init() : nullptr;
    if (!refused.empty() || !easy) {
        pending->immediate = HttpResponse{HttpOutcome::error, 0, {}, refused.empty() ? "no transfer" : refused};
    } else {
        transfer->easy = easy;
        // A copy, so the worker never reads authorities_; an authority added later applies to
        // later requests.
        transfer->authorities = authorities_;
        curl_easy_setopt(easy, CURLOPT_URL, transfer->url.c_str());
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, plain_http_on_loopback_ ? "http,https" : "https");
        // A 302 comes back as a finished response with that status, so no address is requested
        // that refusal has not seen.
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
        if (transfer->headers) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
        if (whole_request_timeout) {
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(transfer->post_fields.size()));
            // libcurl does not copy these bytes. They live in the Transfer, which cleans up the
            // handle before they go.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->post_fields.c_str());
        }
        pending->transfer = transfer;
        worker_->submit(std::move(transfer));
    }
    HttpRequestId id = pending->id;
    slots_[id.index - 1] = std::move(pending);
    return id;
}

HttpClient::Pending* HttpClient::find(HttpRequestId id) {
    if (!id || id.index > slots_.size()) return nullptr;
    Pending* p = slots_[id.index - 1].get();
    return p && p->id == id ? p : nullptr;
}

const HttpClient::Pending* HttpClient::find(HttpRequestId id) const {
    return const_cast<HttpClient*>(this)->find(id);
}

bool HttpClient::in_flight(HttpRequestId id) const { return find(id) != nullptr; }

size_t HttpClient::pending_count() const {
    size_t n = 0;
    for (auto& p : slots_) n += p != nullptr;
    return n;
}

bool HttpClient::awaits_outside() const {
    for (auto& p : slots_)
        if (p && p->transfer && !p->immediate) return true;
    return false;
}

double HttpClient::monotonic_seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void HttpClient::set_deadline_clock(Clock clock) {
    clock_ = clock ? std::move(clock) : Clock(&HttpClient::monotonic_seconds);
}

// Fixes the result but does not deliver it: the callback runs in pre_update. A second abort, or
// one after a refusal, changes nothing. A reply that has settled but is not yet collected gives
// way to the abort.
void HttpClient::abort(HttpRequestId id) {
    Pending* p = find(id);
    if (!p || p->immediate) return;
    p->immediate = HttpResponse{HttpOutcome::aborted, 0, {}, "aborted"};
    if (p->transfer) worker_->cancel(p->transfer);
}

// Accepts a file that holds at least one readable certificate. Its path is kept, not its content,
// so the file must stay in place for later TLS setups.
bool HttpClient::add_certificate_authority(std::string pem_file) {
    FILE* f = std::fopen(pem_file.c_str(), "rb");
    if (!f) return false;
    X509* cert = PEM_read_X509(f, nullptr, nullptr, nullptr);
    std::fclose(f);
    if (!cert) return false;
    X509_free(cert);
    authorities_.push_back(std::move(pem_file));
    return true;
}

void HttpClient::allow_plain_http_on_loopback(bool allow) { plain_http_on_loopback_ = allow; }

bool HttpClient::wait_until_settled(std::chrono::milliseconds max) {
    std::vector<std::shared_ptr<Transfer>> transfers;
    for (auto& p : slots_)
        if (p && p->transfer && !p->immediate) transfers.push_back(p->transfer);
    return worker_->wait(max, [&] {
        for (auto& t : transfers)
            if (!t->settled.load()) return false;
        return true;
    });
}

// Also true when the transfer ended without connecting; false at once for an unknown id or a
// request refused at the start.
bool HttpClient::wait_until_connected(HttpRequestId id, std::chrono::milliseconds max) {
    Pending* p = find(id);
    if (!p || !p->transfer) return false;
    std::shared_ptr<Transfer> t = p->transfer;
    return worker_->wait(max, [&] { return t->connected.load() || t->settled.load(); });
}

bool HttpClient::wait_until_connected(std::chrono::milliseconds max) {
    std::vector<std::shared_ptr<Transfer>> transfers;
    for (auto& p : slots_)
        if (p && p->transfer && !p->immediate) transfers.push_back(p->transfer);
    return worker_->wait(max, [&] {
        for (auto& t : transfers)
            if (!t->connected.load() && !t->settled.load()) return false;
        return true;
    });
}

// The slot is emptied and its number freed before the callback runs, so the callback may start a
// request that reuses it; the local pointer keeps the callback alive meanwhile. A transfer still
// running, as after a timeout, is cancelled.
void HttpClient::resolve(size_t slot, HttpResponse response) {
    std::unique_ptr<Pending> pending = std::move(slots_[slot]);
    free_.push_back(static_cast<uint32_t>(slot + 1));
    if (pending->transfer && !pending->transfer->settled.load()) worker_->cancel(pending->transfer);
    if (pending->done) guarded("HttpClient callback", [&] { pending->done(response); });
}

void HttpClient::pre_update() {
    const double now = clock_();
    // Decide first, then deliver: a callback may start or abort requests.
    std::vector<std::pair<HttpRequestId, HttpResponse>> due;
    std::vector<bool> decided(slots_.size(), false);

    // Settled replies are taken before the deadlines are tested, so a reply wins over a deadline
    // that passed in the same frame. A transfer whose slot is already gone matches nothing and is
    // let go.
    for (auto& t : worker_->take_settled()) {
        for (size_t i = 0; i < slots_.size(); ++i) {
            Pending* p = slots_[i].get();
            if (!p || p->transfer != t || decided[i]) continue;
            decided[i] = true;
            due.emplace_back(p->id, p->immediate ? *p->immediate : t->response());
        }
    }
    for (size_t i = 0; i < slots_.size(); ++i) {
        Pending* p = slots_[i].get();
        if (!p || decided[i]) continue;
        if (p->immediate) {
            due.emplace_back(p->id, *p->immediate);
            continue;
        }
        // Refused and aborted requests were handled above, so transfer is not null here. For a get
        // started at 10 with timeouts of 5 and 20, a connection seen at 12 moves the deadline from
        // 15 to 32.
        if (p->connected_at < 0 && p->transfer->connected.load()) p->connected_at = now;
        std::optional<HttpOutcome> timed_out;
        if (p->whole_request_timeout) {
            // A form post has this one deadline; connected_at merely picks which timeout is
            // reported.
            if (Time::due(now, p->started + p->connect_timeout))
                timed_out = p->connected_at < 0 ? HttpOutcome::connect_timeout : HttpOutcome::processing_timeout;
        } else if (p->connected_at < 0) {
            if (Time::due(now, p->started + p->connect_timeout)) timed_out = HttpOutcome::connect_timeout;
        } else if (Time::due(now, p->connected_at + p->processing_timeout)) {
            timed_out = HttpOutcome::processing_timeout;
        }
        if (timed_out)
            due.emplace_back(p->id, HttpResponse{*timed_out, 0, {},
                                                 *timed_out == HttpOutcome::connect_timeout ? "connect timed out"
                                                                                            : "processing timed out"});
    }
    // Results are looked up again by id because callbacks can change the slots. An abort made by
    // an earlier callback does not alter a result already in due, and a request started by one
    // waits for a later pre_update.
    for (auto& [id, response] : due)
        if (find(id)) resolve(id.index - 1, std::move(response));
}

}  // namespace engine
