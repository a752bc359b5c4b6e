/*
 * Sends ad requests to the Java bridge and turns its answering messages back into callbacks. A
 * show call stores its callback pair and ad kind, then calls the bridge; a later close or failure
 * message takes the pair out through TakeFor and runs one of them. There is one slot for the pair,
 * shared by interstitials and videos. The component is a singleton that awake registers and
 * on_destroy releases.
 */
#include "services/ads/kvadsdk.h"

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/platform/android_bridge.h"
#include "engine/scene/node.h"
#include "engine/scene/scene_tree.h"
#include "framework/utils/framework_utils.h"

namespace com::tavrin::kelvos::plugin {

void KVADSDK::bind(engine::ClassBinder<KVADSDK>& b) {
    b.method("onShowSuccessCallback", &KVADSDK::onShowSuccessCallback)
        .method("onShowFailedCallback", &KVADSDK::onShowFailedCallback)
        .method("onADCompleteCallback", &KVADSDK::onADCompleteCallback)
        .method("onADClickCallback", &KVADSDK::onADClickCallback)
        .method("onADCloseCallback", &KVADSDK::onADCloseCallback)
        .method("onBannerLoadedCallback", &KVADSDK::onBannerLoadedCallback)
        .method("onBannerShowCallback", &KVADSDK::onBannerShowCallback)
        .method("onBannerCloseCallback", &KVADSDK::onBannerCloseCallback)
        .method("onBannerErrorCallback", &KVADSDK::onBannerErrorCallback);
}

engine::Weak<KVADSDK>& KVADSDK::s_instance() {
    static engine::Weak<KVADSDK> instance;
    return instance;
}

KVADSDK& KVADSDK::Instance() {
    // An instance already marked for destruction counts as gone, so a new object is made in its
    // place.
    if (KVADSDK* live = s_instance().get(); live && !live->destroy_pending()) return *live;
    auto& tree = engine::Engine::current().tree();
    engine::Node* node = tree.create_node(OBJECT_NAME);
    return *node->add_component<KVADSDK>();
}

bool KVADSDK::Initialized() {
    KVADSDK* live = s_instance().get();
    return live && live->m_bInitialized;
}

void KVADSDK::awake() {
    KVADSDK* live = s_instance().get();
    // A second live copy destroys its own node and returns before it can take over the
    // registration.
    if (live && live != this && !live->destroy_pending()) {
        engine::Engine::current().tree().destroy(&node());
        return;
    }
    s_instance() = this;
    engine::Engine::current().tree().keep(&node());
    m_bInitialized = true;
}

void KVADSDK::on_enable() {
    if (!s_instance().get()) s_instance() = this;
}

void KVADSDK::on_destroy() {
    // Checked so that a destroyed duplicate does not unregister the live instance.
    if (s_instance().get() == this) s_instance().reset();
}

template <class... A>
void KVADSDK::CallBridge(const char* method, A&&... args) {
    // Errors of the Java side reach the caller.
    auto bridge = engine::android::AndroidJavaClass(MGR_CLASS_NAME).call_static<engine::android::AndroidJavaObject>(
        "GetInstance");
    // Turns a missing bridge object into an exception naming the class, before any method is
    // called on it.
    if (!bridge) throw engine::android::AndroidJavaException(std::string(MGR_CLASS_NAME) + ".GetInstance: null");
    bridge.call(method, std::forward<A>(args)...);
}

void KVADSDK::Initialize() { CallBridge("initialize"); }

void KVADSDK::EnableDebugOutput() { CallBridge("enableDebugOutput"); }

void KVADSDK::ReportCustomEvent(const std::string& eventId,
                                const std::optional<std::map<std::string, std::string>>& map) {
    // Without a map, an empty string goes over the bridge in place of JSON.
    CallBridge("reportCustomEvent", eventId, map ? FrameworkUtils::JsonSerialize(*map, false) : std::string());
}

// Overwrites whatever pair was waiting, so an ad asked for before the last one closed takes its
// place. Callers store before calling the bridge, so that an answer arriving during the call finds
// its callbacks.
void KVADSDK::Store(const char* kind, AdAction successCallback, AdAction failCallback) {
    successAction = std::move(successCallback);
    failAction = std::move(failCallback);
    pendingKind = kind;
}

void KVADSDK::ShowInterstitialAd(AdAction successCallback, AdAction failCallback) {
    Store(KIND_INTERSTITIAL, std::move(successCallback), std::move(failCallback));
    CallBridge("showInterstitialAd");
}

void KVADSDK::ShowInterstitialAdWithTimeInterval(AdAction successCallback, AdAction failCallback) {
    Store(KIND_INTERSTITIAL, std::move(successCallback), std::move(failCallback));
    CallBridge("showInterstitialAdWithTimeInterval");
}

void KVADSDK::ShowVideoAd(AdAction successCallback, AdAction failCallback) {
    Store(KIND_VIDEO, std::move(successCallback), std::move(failCallback));
    CallBridge("showVideoAd");
}

void KVADSDK::ShowTestPanel() { CallBridge("showTestPanel"); }

void KVADSDK::SetBannerLayoutGravity(int gravity) { CallBridge("setBannerLayoutGravity", static_cast<int32_t>(gravity)); }

void KVADSDK::ShowBannerAd() { CallBridge("showBannerAd"); }

void KVADSDK::HideBannerAd() { CallBridge("hideBannerAd"); }

// With "interstitial" pending, the text "video" is refused and the stored pair stays. Text that
// names no kind, such as an error message, is taken to mean the pending ad.
bool KVADSDK::TakeFor(const std::string& text, AdAction& success, AdAction& fail) {
    bool names_kind = text == KIND_INTERSTITIAL || text == KIND_VIDEO;
    if (names_kind && text != pendingKind) {
        engine::log("[KVADSDK] a message of an earlier " + text + " ad runs nothing");
        return false;
    }
    // Emptied before the caller runs anything, so a callback may show another ad and store a new
    // pair without losing it. With pendingKind cleared, a repeated "video" message is refused.
    success = std::exchange(successAction, nullptr);
    fail = std::exchange(failAction, nullptr);
    pendingKind.clear();
    return true;
}

void KVADSDK::onShowSuccessCallback(const std::string&) {}

void KVADSDK::onShowFailedCallback(const std::string& text) {
    engine::log("onShowFailedCallback");
    AdAction success, fail;
    if (!TakeFor(text, success, fail)) return;
    if (fail) fail();
    else engine::log("onShowFailedCallback - failAction is null");
}

void KVADSDK::onADCompleteCallback(const std::string&) { engine::log("onADCompleteCallback"); }

void KVADSDK::onADClickCallback(const std::string&) { engine::log("onADClickCallback"); }

// Success runs on close, not on the completion message, which is just logged. The failure action
// taken out with it is discarded.
void KVADSDK::onADCloseCallback(const std::string& text) {
    engine::log("onADCloseCallback");
    AdAction success, fail;
    if (!TakeFor(text, success, fail)) return;
    if (success) success();
}

void KVADSDK::onBannerLoadedCallback(const std::string&) {}

void KVADSDK::onBannerShowCallback(const std::string& text) {
    // The listener is a plain pointer that is not owned here: it must outlive its registration or
    // be cleared with SetBannerListener(nullptr) first.
    if (bannerListener) bannerListener->onBannerShow(text);
}

void KVADSDK::onBannerCloseCallback(const std::string& text) {
    if (bannerListener) bannerListener->onBannerClose(text);
}

void KVADSDK::onBannerErrorCallback(const std::string& text) {
    if (bannerListener) bannerListener->onBannerError(text);
}

}  // namespace com::tavrin::kelvos::plugin
