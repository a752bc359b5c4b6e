/*
 * Shows a panel of recommended items fetched as JSON from the ad server. ShowWebviewInformation
 * makes the panel from a template and hands it the close action, and ShowWebview then requests the
 * list. tryParseData turns the reply into one button per item, after which the panel is marked to
 * fade in and, following a delay, accepts clicks. update drives the fade and the item layout frame
 * by frame. When the panel is switched off, cannot be made or gets no usable reply, the close
 * action runs instead, so the caller can go on.
 */
#include "services/publisher/simple_webview.h"

#include <exception>

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/net/http_client.h"
#include "engine/net/network_reachability.h"
#include "engine/platform/android_bridge.h"
#include "engine/platform/url_opener.h"
#include "engine/scene/node.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas_group.h"
#include "framework/native/kv_core_utils.h"
#include "services/publisher/gview_button.h"
#include "services/publisher/tamsel_ad_adc.h"
#include "services/publisher/tamsel_ad_msg_parser.h"

using com::tavrin::kelvos::KVCoreUtils;

namespace {

constexpr const char* kLinkOpenerClass = "com.tavrin.kelvos_payment_java.Velmor";
// How long the panel takes to come in, in real time.
constexpr double kFadeInSeconds = 0.2;
constexpr float kItemSpacing = 24;

engine::CanvasGroup* group_of(const engine::Weak<engine::Node>& canvas) {
    return canvas ? canvas->get_component<engine::CanvasGroup>() : nullptr;
}

// The templates folder lies beside the scene folder: with scenes in "data/scenes", the name "Item"
// gives "data/templates/Item.json".
std::filesystem::path template_file(const std::string& name) {
    return engine::Engine::current().scenes().scene_dir().parent_path() / "templates" / (name + ".json");
}

// Exceptions derived from std::exception stop here, so a failing close action cannot keep
// OnCloseButton_Clicked from destroying the panel afterwards.
void run_close(const SimpleWebview::CloseEvent& onClose) {
    if (!onClose) return;
    try {
        onClose();
    } catch (const std::exception& e) {
        engine::log_error(std::string("[SimpleWebview] the close action failed: ") + e.what());
    }
}

}  // namespace

namespace {

// A text member; a whole number stands for its decimal text. Anything
// else is a reply that does not fit the record.
void read_text(const nlohmann::json& j, const char* key, std::string& field) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return;
    // The unsigned test comes first because is_number_integer is also true for unsigned values,
    // and one above the long long range, such as 18446744073709551615, would not survive the
    // signed conversion.
    if (it->is_number_unsigned()) field = std::to_string(it->get<unsigned long long>());
    else if (it->is_number_integer()) field = std::to_string(it->get<long long>());
    else field = it->get<std::string>();
}

}  // namespace

void from_json(const nlohmann::json& j, SimpleWebview::WebAdInfo::AdItem& item) {
    read_text(j, "Link", item.Link);
    read_text(j, "Image", item.Image);
}

void from_json(const nlohmann::json& j, SimpleWebview::WebAdInfo& info) {
    // find on a JSON value that is no object just returns end(), so without this check a reply
    // such as [] would pass as a record with no members.
    if (!j.is_object()) throw nlohmann::json::type_error::create(302, "the reply is not an object", &j);
    // An absent or null member keeps its default; one of the wrong type throws, which tryParseData
    // turns into a failure.
    if (auto it = j.find("Items"); it != j.end() && !it->is_null()) it->get_to(info.Items);
    read_text(j, "Layout", info.Layout);
    read_text(j, "cfg_show_rate", info.cfg_show_rate);
    read_text(j, "inst_interval", info.inst_interval);
    if (auto it = j.find("fcm"); it != j.end() && !it->is_null()) info.fcm = it->get<bool>();
}

void SimpleWebview::bind(engine::ClassBinder<SimpleWebview>& b) {
    b.field("Url", &SimpleWebview::Url)
        .field("CloseButton", &SimpleWebview::CloseButton)
        .field("WebviewCanvas", &SimpleWebview::WebviewCanvas)
        .field("WebviewCamera", &SimpleWebview::WebviewCamera)
        .field("ItemSample", &SimpleWebview::ItemSample)
        .field("ItemContents", &SimpleWebview::ItemContents)
        .field("ItemTemplate", &SimpleWebview::ItemTemplate)
        .method("OnCloseButton_Clicked", &SimpleWebview::OnCloseButton_Clicked)
        .method("OnLocalize", &SimpleWebview::OnLocalize);
}

std::string SimpleWebview::RequestAddress(const std::string& server, const std::string& platformName,
                                          const std::string& packageName, const std::string& channelName) {
    using engine::HttpClient;
    // The platform, package and channel names are encoded because they become query values. The
    // server address goes in as it stands, directly followed by "/ads/".
    return server + "/ads/?p=" + HttpClient::url_encode(platformName) + "&b=" + HttpClient::url_encode(packageName) +
           "&f=json&v=" + std::to_string(CurrentVersionCode) + "&c=" + HttpClient::url_encode(channelName);
}

void SimpleWebview::ShowWebviewInformation(const std::string& packageName, const std::string& channelName,
                                           engine::platform::RuntimePlatform platform, CloseEvent onClose) {
    // Every platform other than the iPhone player asks for the Android list.
    std::string platformName = platform == engine::platform::RuntimePlatform::IPhonePlayer ? "ios" : "android";
    // Without a configured server there is nothing to ask for: the panel is
    // not opened, and the caller goes on as after a closed panel.
    auto server = TamselAdAdc::ServerAddress();
    if (!server) {
        engine::log("[SimpleWebview] no ad server configured");
        run_close(onClose);
        return;
    }
    ShowWebviewInformation(RequestAddress(*server, platformName, packageName, channelName), std::move(onClose));
}

void SimpleWebview::TestWebviewInformation() {
    auto server = TamselAdAdc::ServerAddress();
    ShowWebviewInformation(server ? RequestAddress(*server, "ios", "com.android.test", "tamsel8") : std::string(),
                           [] {});
}

void SimpleWebview::ShowWebviewInformation(const std::string& url, CloseEvent onClose) {
    // The address-building overload and the test entry both end here, so this one switch governs
    // them too.
    if (!KVCoreUtils::GetGameConf().ShowTamselAd) {
        run_close(onClose);
        return;
    }
    auto& engine = engine::Engine::current();
    engine::Node* holder = engine.tree().create_node(HOLDER_NAME);
    engine.tree().keep(holder);
    bool landscape = IsLandscape();
    std::string name = std::string(PANEL_TEMPLATE) + (landscape ? "_landscape" : "_portrait");
    engine::Node* copy = engine.scenes().loader().instantiate(template_file(name), holder);
    SimpleWebview* panel = copy ? copy->get_component<SimpleWebview>() : nullptr;
    if (!panel) {
        // Nothing can be shown without the panel: the caller goes on.
        engine::log_error("[SimpleWebview] the panel template \"" + name + "\" could not be made");
        if (copy) copy->destroy();
        run_close(onClose);
        return;
    }
    // The close action must be in place before ShowWebview, which closes the panel at once when
    // the network is not reachable.
    panel->onCloseEvent = std::move(onClose);
    panel->ShowWebview(url, landscape);
}

void SimpleWebview::awake() {
    // The listener holds the panel weakly, so a click that comes after the panel is gone does
    // nothing.
    engine::Weak<SimpleWebview> self(this);
    if (auto* button = CloseButton.get())
        button->add_listener([self] {
            if (auto* panel = self.get()) panel->OnCloseButton_Clicked();
        });
    // The panel starts invisible; update raises the alpha only once "createDialog" is set.
    if (auto* group = group_of(WebviewCanvas)) group->set_alpha(0);
}

void SimpleWebview::RemoveChildren() {
    viewButtons.clear();
    if (auto* contents = ItemContents.get())
        for (engine::Node* child : contents->children()) child->destroy();
}

void SimpleWebview::ShowWebview(const std::string& pUrl, bool) {
    RemoveChildren();
    if (!engine::network_reachable()) {
        engine::log_error("[SimpleWebview] the network is not reachable: " + pUrl);
        // OnCloseButton_Clicked ignores calls while isClickable is false, so it is set here to let
        // the panel close itself and run the close action.
        isClickable = true;
        OnCloseButton_Clicked();
        return;
    }
    // The reply may come after the panel was destroyed, so both callbacks hold it weakly and check
    // before touching it.
    engine::Weak<SimpleWebview> self(this);
    TryReachUrl(
        pUrl,
        [self, pUrl] {
            SimpleWebview* panel = self.get();
            if (!panel) return;
            // Clicks on the close button are ignored from here until become_clickable has waited
            // out its delay.
            panel->isClickable = false;
            panel->Url = pUrl;
            if (auto* group = group_of(panel->WebviewCanvas)) group->set_alpha(0);
            if (panel->WebviewCanvas)
                if (auto* animator = panel->WebviewCanvas->get_component<engine::Animator>())
                    animator->set_bool("createDialog", true);
            panel->start_routine(panel->become_clickable());
        },
        [self, pUrl](const std::string&) {
            SimpleWebview* panel = self.get();
            if (!panel) return;
            engine::log_error("Url is not reachable " + pUrl + " skip loading");
            panel->isClickable = true;
            panel->OnCloseButton_Clicked();
        });
}

// Waits in real time, so a paused game does not keep the panel locked. tryParseData has filled
// viewButtons before this routine starts, so the loop reaches all the items made; each is checked
// because it may be gone by now.
engine::Routine SimpleWebview::become_clickable() {
    co_await engine::WaitForSecondsRealtime{CLICKABLE_DELAY};
    isClickable = true;
    for (auto& button : viewButtons)
        if (auto* b = button.get()) b->IsClickable = true;
}

void SimpleWebview::TryReachUrl(const std::string& url, Callback onSuccess, OnFail onFail) {
    engine::Weak<SimpleWebview> self(this);
    TamselAdAdc::HTTPReqJson(
        url,
        [self, onSuccess, onFail](const std::string& text) {
            if (auto* panel = self.get()) panel->tryParseData(text, onSuccess, onFail);
        },
        [onFail](const std::string& error) {
            if (onFail) onFail(error);
        });
}

// Turns the reply into item buttons and reports the outcome through one of the callbacks. An empty
// list counts as a failure, so no empty panel appears. A malformed reply and a template that
// cannot be made both arrive in the catch block and go to onFail with the error text.
void SimpleWebview::tryParseData(const std::string& msg, Callback onSuccess, OnFail onFail) {
    try {
        WebAdInfo info = TamselAdMsgParser::ParseJson(msg);
        if (info.Items.empty()) {
            if (onFail) onFail("no items");
            return;
        }
        if (info.Items.size() > MAX_ITEMS) {
            engine::log_warning("[SimpleWebview] only the first " + std::to_string(MAX_ITEMS) + " of " +
                                std::to_string(info.Items.size()) + " items are shown");
            // Cut before the loop, so the surplus items cost neither nodes nor picture requests.
            info.Items.resize(MAX_ITEMS);
        }
        auto& loader = engine::Engine::current().scenes().loader();
        for (const auto& item : info.Items) {
            // Without a contents node there is no copy and hence no button, which ends in the same
            // exception as a broken template.
            engine::Node* copy = ItemContents ? loader.instantiate(template_file(ItemTemplate), ItemContents.get())
                                              : nullptr;
            GViewButton* button = copy ? copy->get_component<GViewButton>() : nullptr;
            if (!button) throw std::runtime_error("the item template \"" + ItemTemplate + "\" could not be made");
            copy->set_name("[WebBtn]" + item.Link);
            // layout_items passes over inactive nodes, so the item takes up no room in the list
            // until it is activated.
            copy->set_active(false);
            button->HttpFetch(item);
            viewButtons.push_back(button);
        }
    } catch (const std::exception& e) {
        engine::log_error(std::string("[SimpleWebview] ") + e.what());
        if (onFail) onFail(e.what());
        return;
    }
    // Called outside the try block, so an exception thrown by onSuccess is not also reported
    // through onFail.
    if (onSuccess) onSuccess();
}

void SimpleWebview::OnCloseButton_Clicked() {
    if (!isClickable || isClicked) return;
    // Set before the close action runs, so an action that leads back here, or a second click,
    // cannot run it twice. The node is destroyed last because the action is stored in this
    // component.
    isClicked = true;
    run_close(onCloseEvent);
    isClickable = false;
    node().destroy();
}

// A square screen counts as portrait: 1920 by 1080 is landscape, 1080 by 1080 is not.
bool SimpleWebview::IsLandscape() { return engine::Screen::height() < engine::Screen::width(); }

std::string SimpleWebview::GetRuntimePlatform() { return engine::platform::is_android_player() ? "android" : "ios"; }

// The editor opens the link through the platform's opener, while other builds go through the Java
// class. A failure of the Java call is logged and goes no further, so a tap on a link cannot raise
// an error in the caller.
void SimpleWebview::openHPLink(const std::string& url) {
    if (engine::platform::is_editor()) {
        engine::platform::UrlOpener::instance().open(url);
        return;
    }
    try {
        engine::android::AndroidJavaClass(kLinkOpenerClass).call_static("OpenHpLink", url);
    } catch (const std::exception& e) {
        engine::log_error(std::string("[SimpleWebview] openHPLink: call method error.\n") + e.what());
    }
}

void SimpleWebview::update() {
    // The panel's entrance: once "createDialog" is set it fades in on real
    // time, also while the game is paused.
    if (auto* group = group_of(WebviewCanvas); group && group->alpha < 1 && WebviewCanvas) {
        auto* animator = WebviewCanvas->get_component<engine::Animator>();
        if (animator && animator->get_bool("createDialog")) {
            double dt = engine::Engine::current().time().unscaled_delta_time();
            // The step is the frame's share of the fade time: a frame of 0.05 s adds 0.05 / 0.2 =
            // 0.25, so four such frames reach full alpha. A long frame of 0.5 s would add 2.5 and
            // is capped at 1.
            group->set_alpha(std::min(1.0f, group->alpha + static_cast<float>(dt / kFadeInSeconds)));
        }
    }
    // Repeated on each update, so an item that becomes active or changes height later finds its
    // place without any notice.
    layout_items();
}

// The shown items one below the other from the top of the contents.
void SimpleWebview::layout_items() {
    engine::Node* contents = ItemContents.get();
    if (!contents) return;
    float y = 0;
    for (engine::Node* child : contents->children()) {
        if (!child->active_self() || child->destroy_pending()) continue;
        auto& r = child->rect();
        // Anchors and pivot all sit at the top centre, so the position is simply the distance of
        // the item's top edge below that of the contents.
        r.anchor_min = r.anchor_max = {0.5f, 1};
        r.pivot = {0.5f, 1};
        r.anchored_position = {0, -y};
        // Items 400 and 300 high are placed at 0 and -424, and y ends at 424 + 324 = 748.
        y += r.size_delta.y + kItemSpacing;
    }
    // The contents' height includes the gap after the last item and is 0 when no item is shown.
    contents->rect().size_delta.y = y;
}
