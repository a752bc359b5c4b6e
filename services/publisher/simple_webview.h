#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/platform/platform_identity.h"
#include "engine/reflect/class_binder.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"

namespace engine {
class Button;
class Camera;
class Node;
}  // namespace engine

class GViewButton;

// The publisher's recommendation panel: one image button per item that the
// publisher's ad server lists, each revealed once its picture has arrived;
// a tap opens the item's link. The panel closes once, by its close button
// or at once when there is nothing to show.
class SimpleWebview : public engine::Component {
public:
    // The reply record of the publisher's ad server, which the ad service
    // and the panel share. A missing key keeps its default.
    struct WebAdInfo {
        struct AdItem {
            std::string Link;   // opened when the item is tapped
            std::string Image;  // the item's picture

            friend void from_json(const nlohmann::json& j, AdItem& item);
        };

        std::vector<AdItem> Items;
        std::string Layout = "layout_normal";
        std::string cfg_show_rate = "0";
        std::string inst_interval = "0";
        bool fcm = true;

        friend void from_json(const nlohmann::json& j, WebAdInfo& info);
    };

    using CloseEvent = std::function<void()>;
    using Callback = std::function<void()>;
    using OnFail = std::function<void(const std::string&)>;

    static constexpr int CurrentVersionCode = 2;
    // The panel's template: this name followed by "_portrait" or "_landscape".
    static constexpr const char* PANEL_TEMPLATE = "KVWebview/WebviewPanel";
    static constexpr const char* HOLDER_NAME = "KVWebviewInformation";
    // More items than this are not shown.
    static constexpr size_t MAX_ITEMS = 20;
    // Real time after the list arrives before the panel takes taps.
    static constexpr double CLICKABLE_DELAY = 0.2;

    std::string Url;
    engine::Weak<engine::Button> CloseButton;
    engine::Weak<engine::Node> WebviewCanvas;
    engine::Weak<engine::Camera> WebviewCamera;
    engine::Weak<GViewButton> ItemSample;
    engine::Weak<engine::Node> ItemContents;
    // The template the item sample is made from; each item is a new copy.
    std::string ItemTemplate = "KVWebview/WebviewItem";
    bool isClickable = false;
    bool isClicked = false;
    CloseEvent onCloseEvent;
    std::vector<engine::Weak<GViewButton>> viewButtons;

    static void ShowWebviewInformation(const std::string& packageName, const std::string& channelName,
                                       engine::platform::RuntimePlatform platform, CloseEvent onClose);
    static void ShowWebviewInformation(const std::string& url, CloseEvent onClose);
    static void TestWebviewInformation();
    // The request address of the panel below the publisher's server
    // ("https://host"), every value percent-encoded.
    static std::string RequestAddress(const std::string& server, const std::string& platformName,
                                      const std::string& packageName, const std::string& channelName);

    void SetOnCloseListener(CloseEvent closeEvent) { onCloseEvent = std::move(closeEvent); }
    void OnCloseButton_Clicked();
    void ShowWebview(const std::string& pUrl, bool isLandScape);
    void TryReachUrl(const std::string& url, Callback onSuccess, OnFail onFail);
    void tryParseData(const std::string& msg, Callback onSuccess, OnFail onFail);
    void RemoveChildren();
    static bool IsLandscape();
    static std::string GetRuntimePlatform();
    void OnLocalize() {}
    static void openHPLink(const std::string& url);

    void awake() override;
    void update() override;

    static void bind(engine::ClassBinder<SimpleWebview>& b);

private:
    engine::Routine become_clickable();
    void layout_items();
};
