/*
 * Sends ad requests to a Java bridge class and runs the callers' callbacks when the SDK's messages
 * come back. A request that takes callbacks goes through Ask, which files the pair in pending_
 * under its ad kind and then makes the Java call. A later failure or close message fetches the
 * pair through TakeFor, which removes it before either callback runs. Banner requests store
 * nothing, and their messages go to bannerListener instead. The component in use is held weakly in
 * s_instance, which awake, on_enable and on_destroy keep up to date.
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
    // A component whose destruction is pending counts as gone, so a fresh node is made rather than
    // handing out one about to vanish. The new component's awake applies the same test and
    // therefore takes over the slot.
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
    // A second component beside a live one removes its own node and returns early: the first keeps
    // the slot, and this one never sets m_bInitialized.
    if (live && live != this && !live->destroy_pending()) {
        engine::Engine::current().tree().destroy(&node());
        return;
    }
    s_instance() = this;
    engine::Engine::current().tree().keep(&node());
    m_bInitialized = true;
}

void KVADSDK::on_enable() {
    // Fills only an empty slot, so enabling a duplicate cannot displace the live instance.
    if (!s_instance().get()) s_instance() = this;
}

void KVADSDK::on_destroy() {
    // Only the holder clears the slot. A duplicate removed by awake, or an old component already
    // replaced, must leave the current entry alone.
    if (s_instance().get() == this) s_instance().reset();
}

template <class... A>
void KVADSDK::CallBridge(const char* method, A&&... args) {
    // Errors of the Java side reach the caller.
    auto bridge = engine::android::AndroidJavaClass(MGR_CLASS_NAME).call_static<engine::android::AndroidJavaObject>(
        "GetInstance");
    // A null bridge object becomes an exception, so callers have one kind of failure to handle and
    // Ask's cleanup covers this case too.
    if (!bridge) throw engine::android::AndroidJavaException(std::string(MGR_CLASS_NAME) + ".GetInstance: null");
    bridge.call(method, std::forward<A>(args)...);
}

void KVADSDK::Initialize() { CallBridge("initialize"); }

void KVADSDK::EnableDebugOutput() { CallBridge("enableDebugOutput"); }

void KVADSDK::ReportCustomEvent(const std::string& eventId,
                                const std::optional<std::map<std::string, std::string>>& map) {
    CallBridge("reportCustomEvent", eventId, map ? FrameworkUtils::JsonSerialize(*map, false) : std::string());
}

// A call the bridge refuses leaves nothing waiting; its error goes on to
// the caller.
void KVADSDK::Ask(const char* kind, const char* method, AdAction successCallback, AdAction failCallback) {
    // Stored before the call, so a message that arrives while the bridge is still working finds
    // its pair. A pair still waiting under the same kind is replaced.
    pending_[kind] = Callbacks{std::move(successCallback), std::move(failCallback)};
    lastKind = kind;
    try {
        CallBridge(method);
    } catch (...) {
        pending_.erase(kind);
        throw;
    }
}

// A video counts as under way from Ask until TakeFor removes its pair. True tells the caller to
// stop, also when there is no failure callback to run. ShowVideoAd makes no such check, so a
// waiting interstitial does not hold up a video.
bool KVADSDK::RefuseDuringVideo(AdAction& failCallback) {
    if (!pending_.contains(KIND_VIDEO)) return false;
    engine::log("[KVADSDK] a rewarded video is under way; the interstitial is refused");
    if (failCallback) failCallback();
    return true;
}

void KVADSDK::ShowInterstitialAd(AdAction successCallback, AdAction failCallback) {
    if (RefuseDuringVideo(failCallback)) return;
    Ask(KIND_INTERSTITIAL, "showInterstitialAd", std::move(successCallback), std::move(failCallback));
}

void KVADSDK::ShowInterstitialAdWithTimeInterval(AdAction successCallback, AdAction failCallback) {
    if (RefuseDuringVideo(failCallback)) return;
    Ask(KIND_INTERSTITIAL, "showInterstitialAdWithTimeInterval", std::move(successCallback), std::move(failCallback));
}

void KVADSDK::ShowVideoAd(AdAction successCallback, AdAction failCallback) {
    Ask(KIND_VIDEO, "showVideoAd", std::move(successCallback), std::move(failCallback));
}

void KVADSDK::ShowTestPanel() { CallBridge("showTestPanel"); }

void KVADSDK::SetBannerLayoutGravity(int gravity) { CallBridge("setBannerLayoutGravity", static_cast<int32_t>(gravity)); }

void KVADSDK::ShowBannerAd() { CallBridge("showBannerAd"); }

void KVADSDK::HideBannerAd() { CallBridge("hideBannerAd"); }

// Example: an interstitial is asked for, then a video, so lastKind is "video". A close with
// "interstitial" takes the interstitial's pair, a second one finds nothing and returns false, and
// a close with some other text takes the video's pair.
bool KVADSDK::TakeFor(const std::string& text, AdAction& success, AdAction& fail) {
    const bool names_kind = text == KIND_INTERSTITIAL || text == KIND_VIDEO;
    const std::string& kind = names_kind ? text : lastKind;
    auto it = pending_.find(kind);
    if (it == pending_.end()) {
        engine::log("[KVADSDK] a message of an earlier " + kind + " ad runs nothing");
        return false;
    }
    // Both callbacks are moved out and the entry erased before the caller runs either. A callback
    // may thus ask for another ad of the same kind without its new pair being erased afterwards.
    success = std::move(it->second.success);
    fail = std::move(it->second.fail);
    pending_.erase(it);
    return true;
}

// Being shown settles nothing: the pair stays in pending_ until the close or failure message.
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

// The close message is what runs the success callback; the completion and click messages are only
// logged and leave the pair waiting.
void KVADSDK::onADCloseCallback(const std::string& text) {
    engine::log("onADCloseCallback");
    AdAction success, fail;
    if (!TakeFor(text, success, fail)) return;
    if (success) success();
}

void KVADSDK::onBannerLoadedCallback(const std::string&) {}

void KVADSDK::onBannerShowCallback(const std::string& text) {
    // The listener is a plain pointer this class does not own, so it must be unset with
    // SetBannerListener(nullptr) before the listener is destroyed.
    if (bannerListener) bannerListener->onBannerShow(text);
}

void KVADSDK::onBannerCloseCallback(const std::string& text) {
    if (bannerListener) bannerListener->onBannerClose(text);
}

void KVADSDK::onBannerErrorCallback(const std::string& text) {
    if (bannerListener) bannerListener->onBannerError(text);
}

}  // namespace com::tavrin::kelvos::plugin
