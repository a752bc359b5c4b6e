#include "services/publisher/tamsel_ad_adc.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/net/http_client.h"
#include "engine/platform/platform_identity.h"
#include "engine/render/image_codec.h"
#include "framework/native/kv_core_utils.h"
#include "framework/utils/framework_utils.h"

using com::tavrin::kelvos::FrameworkUtils;
using com::tavrin::kelvos::KVCoreUtils;
using engine::HttpOutcome;
using engine::HttpResponse;

namespace {

constexpr const char* NOT_JSON = "not a valid json";

// A transfer's error is its message, then ": " and what the transfer said
// about it: the message and that detail on two lines.
std::string error_lines(const std::string& error) {
    const size_t colon = error.find(": ");
    if (colon == std::string::npos) return error + "\n";
    return error.substr(0, colon) + "\n" + error.substr(colon + 2);
}

// The failure text of a request that brought no usable reply, logged as
// its final state asks; nothing for a successful reply.
std::optional<std::string> failure_of(const HttpResponse& r) {
    switch (r.outcome) {
        case HttpOutcome::finished:
            if (r.successful()) return std::nullopt;
            return "Request Finished Successfully, but the server sent an error. Status Code: " +
                   std::to_string(r.status);
        case HttpOutcome::error: {
            std::string text = "Request Finished with Error! " + (r.error.empty() ? std::string("No Exception") : error_lines(r.error));
            engine::log_error(text);
            return text;
        }
        case HttpOutcome::aborted:
            engine::log_warning("Request Aborted!");
            return std::string("Request Aborted!");
        case HttpOutcome::connect_timeout:
            engine::log_error("Connection Timed Out!");
            return std::string("Connection Timed Out!");
        case HttpOutcome::processing_timeout:
            engine::log_error("Processing the request Timed Out!");
            return std::string("Processing the request Timed Out!");
    }
    return std::string("Request failed");
}

// Calling an empty std::function throws, so the test lets a caller pass no failure handler.
void fail(const TamselAdAdc::OnFail& onFail, const std::string& text) {
    if (onFail) onFail(text);
}

}  // namespace

std::optional<std::string> TamselAdAdc::ServerAddress() {
    std::string text = KVCoreUtils::ReadTextFileFromAssets(CONFIG_FILE);
    std::string address;
    // Malformed or empty text makes parse throw, and the caller then gets the same nothing as for
    // a missing key.
    try {
        auto json = nlohmann::json::parse(FrameworkUtils::TrimByteOrderMarks(text));
        // The string test keeps get from throwing on a number or null. A missing or mistyped key
        // leaves the address empty, and the https test below then turns it down.
        if (json.is_object() && json.contains(CONFIG_KEY) && json[CONFIG_KEY].is_string())
            address = json[CONFIG_KEY].get<std::string>();
    } catch (const std::exception&) {
        return std::nullopt;
    }
    while (address.ends_with('/')) address.pop_back();
    if (!address.starts_with("https://") || address.size() == 8 ||
        address.find_first_of("/?#", 8) != std::string::npos)
        return std::nullopt;
    return address;
}

std::string TamselAdAdc::PlatformName() { return engine::platform::is_iphone_player() ? "ios" : "android"; }

std::string TamselAdAdc::AdcInfoAddress(const std::string& server, const std::string& packageName,
                                        const std::string& channelName) {
    using engine::HttpClient;
    // Encoding keeps an "&" or "=" inside a name from starting another parameter. On Android,
    // package "a.b" with an empty channel gives the server followed by
    // "/ads/?p=android&b=a.b&f=json&c=".
    return server + "/ads/?p=" + HttpClient::url_encode(PlatformName()) + "&b=" + HttpClient::url_encode(packageName) +
           "&f=json&c=" + HttpClient::url_encode(channelName);
}

// Takes one character at a time from the back, so a mixed tail goes as well: {"a":1}; followed by
// CR LF becomes {"a":1}. The same characters inside the body stay.
std::string TamselAdAdc::TrimReply(std::string body) {
    while (!body.empty() && std::string_view("\r\n ;,").find(body.back()) != std::string_view::npos) body.pop_back();
    return body;
}

void TamselAdAdc::FetchTamselAdcInfo(const std::string& packageName, const std::optional<std::string>& channelName,
                                     OnInfo onSuccess, OnFail onFail) {
    auto server = ServerAddress();
    if (!server) {
        // Still never inside the call: the failure comes from the frame loop.
        engine::HttpClient::instance().fail_at_next_frame("no ad server configured",
                                                          [onFail](const HttpResponse& r) { fail(onFail, r.error); });
        return;
    }
    HTTPReqJson(AdcInfoAddress(*server, packageName, channelName.value_or("")),
                [onSuccess, onFail](const std::string& text) {
                    std::optional<SimpleWebview::WebAdInfo> info;
                    // Only the conversion is inside the try, so an exception thrown by onSuccess
                    // is not mistaken for bad JSON. A throw and an empty result both end as
                    // NOT_JSON.
                    try {
                        info = FrameworkUtils::JsonDeserialize<SimpleWebview::WebAdInfo>(text);
                    } catch (const std::exception&) {
                        info.reset();
                    }
                    if (!info) return fail(onFail, NOT_JSON);
                    if (onSuccess) onSuccess(*info);
                },
                onFail);
}

void TamselAdAdc::HTTPReqJson(const std::string& uri, OnJson onSuccess, OnFail onFail) {
    engine::HttpClient::instance().get(uri, 2, 2, MAX_JSON_BYTES, [onSuccess, onFail](const HttpResponse& r) {
        if (auto failure = failure_of(r)) return fail(onFail, *failure);
        std::string text = TrimReply(r.body);
        // A cheap check of the two ends only: {oops} passes here and is left to JsonDeserialize.
        // It relies on the trimming above, since a trailing line break would hide the closing
        // brace. An empty body fails it.
        if (!text.starts_with('{') || !text.ends_with('}')) return fail(onFail, NOT_JSON);
        if (onSuccess) onSuccess(text);
    });
}

void TamselAdAdc::HTTPFetchTexture(engine::Weak<engine::Node> parent, const std::string& url, OnTexture onSuccess,
                                   OnFail onFail) {
    auto& client = engine::HttpClient::instance();
    // Image addresses come from the server: only absolute https ones are fetched.
    if (!url.starts_with("https://")) {
        client.fail_at_next_frame("not an https address", [onFail](const HttpResponse& r) { fail(onFail, r.error); });
        return;
    }
    // The weak parent does not keep the node alive during the download. It is handed on unchecked,
    // so onSuccess has to test whether the node still exists.
    client.get(url, 10, 10, MAX_IMAGE_BYTES, [parent, onSuccess, onFail](const HttpResponse& r) {
        if (auto failure = failure_of(r)) return fail(onFail, *failure);
        std::vector<uint8_t> bytes(r.body.begin(), r.body.end());
        auto size = engine::peek_image_size(bytes);
        if (!size || size->width <= 0 || size->height <= 0) return fail(onFail, "not a valid image");
        // Checked before decoding because MAX_IMAGE_BYTES limits the compressed file, not the
        // pixels: a small file can declare a huge picture. At 4096 by 4096 with four bytes a
        // pixel, the decoded image already takes 64 MiB.
        if (size->width > MAX_IMAGE_SIDE || size->height > MAX_IMAGE_SIDE) return fail(onFail, "image too large");
        auto texture = engine::decode_image(bytes);
        // A readable size does not prove that the pixel data is intact, so the decode can still
        // fail.
        if (!texture) return fail(onFail, "not a valid image");
        if (onSuccess) onSuccess(parent, std::make_shared<engine::Texture>(std::move(*texture)));
    });
}
