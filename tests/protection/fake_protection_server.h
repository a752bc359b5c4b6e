#pragma once
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/fake_https_server.h"

namespace kit_tests {

// A local protection server on 127.0.0.1 speaking the kit's protocol: it
// takes POST /api/fcm/ with the form field "params" (Base64 of a JSON
// request) and answers what the test's responder says, Base64 of a JSON
// reply unless the responder gives raw bytes.
class FakeProtectionServer {
public:
    struct Reply {
        int status = 200;
        std::string body;  // sent as it is
        bool stall = false;  // no answer until the test ends
    };
    using Responder = std::function<Reply(const nlohmann::json& request)>;

    explicit FakeProtectionServer(const std::filesystem::path& dir);

    void respond(Responder responder);
    // A 200 reply whose body is Base64 of the JSON text.
    static Reply json(const nlohmann::json& reply);
    static Reply raw(int status, std::string body);

    // The decoded requests so far, in order.
    std::vector<nlohmann::json> requests() const;
    // Blocks (a condition variable, no sleep) until `count` requests have
    // come, at most `max`; false when it ran out.
    bool wait_for_requests(size_t count, std::chrono::milliseconds max) const;
    // The raw "params" values and content types seen.
    std::vector<std::string> raw_params() const;
    std::string base_address() const { return https_.url(""); }
    const std::filesystem::path& ca_file() const { return https_.ca_file(); }
    void release() { https_.release(); }

private:
    testing_support::FakeHttpsServer https_;
    mutable std::mutex mutex_;
    mutable std::condition_variable arrived_;
    Responder responder_;
    std::vector<nlohmann::json> requests_;
    std::vector<std::string> raw_params_;
};

}  // namespace kit_tests
