/*
 * Decodes each POST to /api/fcm/, records it under the mutex, wakes the waiting test and then asks
 * the responder for a reply. Because recording comes first, a test can wait for a request whose
 * reply is stalled.
 */
#include "tests/protection/fake_protection_server.h"

#include "protection/utils/base64.h"

namespace kit_tests {

using com::tavrin::kvguard::utils::base64_decode;
using com::tavrin::kvguard::utils::base64_encode;

FakeProtectionServer::FakeProtectionServer(const std::filesystem::path& dir) : https_(dir) {
    https_.server().Post("/api/fcm/", [this](const httplib::Request& req, httplib::Response& res) {
        https_.note(req);
        std::string params = req.has_param("params") ? req.get_param_value("params") : "";
        nlohmann::json request;
        // Bad Base64 leaves the request null and bad JSON gives a discarded value, without an
        // exception; both are still recorded.
        if (auto text = base64_decode(params)) request = nlohmann::json::parse(*text, nullptr, false);
        Responder responder;
        {
            std::lock_guard lock(mutex_);
            raw_params_.push_back(params);
            requests_.push_back(request);
            // Copied so that it runs without the lock, and may itself call requests() without a
            // deadlock.
            responder = responder_;
        }
        arrived_.notify_all();
        Reply reply = responder ? responder(request) : raw(404, "");
        if (reply.stall) {
            https_.stall();
            return;
        }
        res.status = reply.status;
        res.set_content(reply.body, "text/plain");
    });
    // Started last, so no request can come before the route exists.
    https_.start();
}

void FakeProtectionServer::respond(Responder responder) {
    std::lock_guard lock(mutex_);
    responder_ = std::move(responder);
}

FakeProtectionServer::Reply FakeProtectionServer::json(const nlohmann::json& reply) {
    return {200, base64_encode(reply.dump()), false};
}

FakeProtectionServer::Reply FakeProtectionServer::raw(int status, std::string body) {
    return {status, std::move(body), false};
}

std::vector<nlohmann::json> FakeProtectionServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

bool FakeProtectionServer::wait_for_requests(size_t count, std::chrono::milliseconds max) const {
    std::unique_lock lock(mutex_);
    // The count is tested before waiting, so requests that came earlier return true at once.
    return arrived_.wait_for(lock, max, [&] { return requests_.size() >= count; });
}

std::vector<std::string> FakeProtectionServer::raw_params() const {
    std::lock_guard lock(mutex_);
    return raw_params_;
}

}  // namespace kit_tests
