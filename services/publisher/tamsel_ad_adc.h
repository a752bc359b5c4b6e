#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/object.h"
#include "engine/scene/node.h"
#include "engine/ui/texture.h"
#include "services/publisher/simple_webview.h"

// The client of the publisher's ad server: the ad settings and the panel's
// item images, over https with short time-outs. Every request ends in
// exactly one callback, on the main thread, never inside the call.
class TamselAdAdc {
public:
    using OnFail = std::function<void(const std::string&)>;
    using OnJson = std::function<void(const std::string&)>;
    using OnInfo = std::function<void(const SimpleWebview::WebAdInfo&)>;
    using OnTexture = std::function<void(engine::Weak<engine::Node>, std::shared_ptr<engine::Texture>)>;

    // The packaged file that names the server, and its key.
    static constexpr const char* CONFIG_FILE = "PublisherConf.json";
    static constexpr const char* CONFIG_KEY = "AdServer";

    static constexpr size_t MAX_JSON_BYTES = 256 * 1024;
    static constexpr size_t MAX_IMAGE_BYTES = 4 * 1024 * 1024;
    static constexpr int MAX_IMAGE_SIDE = 4096;

    static void FetchTamselAdcInfo(const std::string& packageName, const std::optional<std::string>& channelName,
                                   OnInfo onSuccess, OnFail onFail);
    static void HTTPReqJson(const std::string& uri, OnJson onSuccess, OnFail onFail);
    static void HTTPFetchTexture(engine::Weak<engine::Node> parent, const std::string& url, OnTexture onSuccess,
                                 OnFail onFail);
    static void FetchIDFA() {}

    // The server's address from the packaged configuration: "https://host"
    // (a port allowed, no trailing slash); nothing when it is missing, empty
    // or not https.
    static std::optional<std::string> ServerAddress();
    // "android", or "ios" on an iPhone player.
    static std::string PlatformName();
    // The ad-settings address below `server`, every value percent-encoded.
    static std::string AdcInfoAddress(const std::string& server, const std::string& packageName,
                                      const std::string& channelName);
    // The body with every trailing CR, LF, blank, ";" and "," removed.
    static std::string TrimReply(std::string body);
};
