/*
 * Answers the game's calls to the ad SDK's Java class with simulated ads and posts the callback
 * messages the game waits for. The game gets an instance through GetInstance, and that instance
 * passes its calls back to the bridge that owns it. The first bridge shows a simulated view and
 * splits the messages between its opening and its end. The scripted one records calls and posts a
 * whole prepared sequence at once, or throws when told to fail.
 */
#include "platform/ad_sdk_host_bridge.h"

#include "engine/engine.h"
#include "engine/scene/native_messages.h"
#include "platform/simulated_ad_view.h"

namespace platform {

using engine::android::JavaArgs;
using engine::android::JavaValue;

// The order matters: show posts the first two entries when the ad opens and the rest when it ends.
// A watched video gives five messages: pause, show success, complete, close, live. An interstitial
// gives four, whatever watched says.
std::vector<AdSdkMessage> shown_ad_messages(const std::string& kind, bool watched) {
    std::vector<AdSdkMessage> m{{AdSdkNames::kPauseObject, "SEND_GAME_PAUSE", std::nullopt},
                                {AdSdkNames::kHostObject, "onShowSuccessCallback", kind}};
    if (kind == "video") {
        if (watched) m.push_back({AdSdkNames::kHostObject, "onADCompleteCallback", kind});
        else m.push_back({AdSdkNames::kHostObject, "onShowFailedCallback", kind});
    }
    m.push_back({AdSdkNames::kHostObject, "onADCloseCallback", kind});
    m.push_back({AdSdkNames::kPauseObject, "SEND_GAME_LIVE", std::nullopt});
    return m;
}

// No pause message is sent for an ad that never opened, so no live message is needed to undo one.
std::vector<AdSdkMessage> failed_ad_messages(const std::string& kind) {
    return {{AdSdkNames::kHostObject, "onShowFailedCallback", kind}};
}

class AdSdkHostBridge::Instance : public engine::android::JavaObject {
public:
    explicit Instance(AdSdkHostBridge& owner) : owner_(owner) {}
    std::string class_name() const override { return AdSdkNames::kClassName; }
    JavaValue call(const std::string& method, const JavaArgs& args) override { return owner_.call(method, args); }

private:
    // A plain reference: the instance does not keep its bridge alive, so the bridge must outlive
    // calls made through it.
    AdSdkHostBridge& owner_;
};

AdSdkHostBridge::AdSdkHostBridge() : instance_(std::make_shared<Instance>(*this)) {}

// Each call to GetInstance hands out the same shared instance.
JavaValue AdSdkHostBridge::call_static(const std::string& method, const JavaArgs& args) {
    if (method != "GetInstance") engine::android::throw_no_such_method(class_name(), method);
    engine::android::expect_arity(class_name(), method, args, 0);
    return JavaValue(instance_);
}

void AdSdkHostBridge::post(const std::vector<AdSdkMessage>& messages) {
    auto& native = engine::Engine::current().native_messages();
    for (const AdSdkMessage& m : messages) native.post(m.object, m.method, m.arg);
}

void AdSdkHostBridge::show(const std::string& kind, double seconds) {
    // One ad at a time: a request during a running ad fails just like one made with fill switched
    // off.
    if (!settings_.fill || showing_) return post(failed_ad_messages(kind));
    showing_ = true;
    // The first two messages are the same for either outcome, so true serves here before the
    // result is known.
    auto messages = shown_ad_messages(kind, true);
    post({messages[0], messages[1]});
    std::weak_ptr<AdSdkHostBridge*> self = self_;
    // The callback may run after the bridge is gone, so it captures a weak handle and not the
    // bridge itself. The closing messages are posted in either case, which lets the game resume;
    // only the bridge's own state depends on the handle.
    SimulatedAdView::Show(kind, seconds, [self, kind](bool watched) {
        auto all = shown_ad_messages(kind, watched);
        // Skips the two messages already sent. An unwatched video posts show failed, close and
        // live here.
        post(std::vector<AdSdkMessage>(all.begin() + 2, all.end()));
        if (auto bridge = self.lock()) {
            (*bridge)->showing_ = false;
            (*bridge)->shown_.push_back({kind, watched});
        }
    });
}

JavaValue AdSdkHostBridge::call(const std::string& method, const JavaArgs& args) {
    // Recorded before the checks, so unknown methods and wrong argument counts appear in the list
    // too.
    calls_.push_back(method);
    auto no_args = [&] { engine::android::expect_arity(class_name(), method, args, 0); };
    if (method == "initialize") {
        no_args();
        initialized_ = true;
    } else if (method == "enableDebugOutput" || method == "showTestPanel") {
        no_args();
    } else if (method == "reportCustomEvent") {
        engine::android::expect_arity(class_name(), method, args, 2);
    } else if (method == "showInterstitialAd" || method == "showInterstitialAdWithTimeInterval") {
        no_args();
        show("interstitial", settings_.interstitial_seconds);
    } else if (method == "showVideoAd") {
        no_args();
        show("video", settings_.video_seconds);
    } else if (method == "setBannerLayoutGravity") {
        engine::android::expect_arity(class_name(), method, args, 1);
        banner_gravity_ = static_cast<int>(args[0].as_int());
    } else if (method == "showBannerAd") {
        no_args();
        // The banner follows fill: without it the banner stays hidden and the error callback is
        // posted instead of the show callback.
        banner_visible_ = settings_.fill;
        SimulatedAdView::SetBannerVisible(banner_visible_);
        post({{AdSdkNames::kHostObject, settings_.fill ? "onBannerShowCallback" : "onBannerErrorCallback", "banner"}});
    } else if (method == "hideBannerAd") {
        no_args();
        // Tested before the flag is cleared, so hiding a banner that is not visible posts no close
        // callback.
        if (banner_visible_) post({{AdSdkNames::kHostObject, "onBannerCloseCallback", "banner"}});
        banner_visible_ = false;
        SimulatedAdView::SetBannerVisible(false);
    } else {
        engine::android::throw_no_such_method(class_name(), method);
    }
    return {};
}

class ScriptedAdSdkBridge::Instance : public engine::android::JavaObject {
public:
    explicit Instance(ScriptedAdSdkBridge& owner) : owner_(owner) {}
    std::string class_name() const override { return AdSdkNames::kClassName; }
    JavaValue call(const std::string& method, const JavaArgs& args) override {
        // The call is recorded before the failure switch is tested, so calls that throw are listed
        // as well.
        owner_.calls.push_back({method, args});
        if (owner_.fail_calls) throw engine::android::AndroidJavaException("HostBridge." + method + " failed");
        // The prefix covers both interstitial methods. Other methods, the banner ones included,
        // get an empty kind and post nothing.
        std::string kind = method == "showVideoAd" ? "video" : method.starts_with("showInterstitial") ? "interstitial" : "";
        if (!kind.empty() && owner_.script) {
            auto& native = engine::Engine::current().native_messages();
            for (const AdSdkMessage& m : owner_.script(kind)) native.post(m.object, m.method, m.arg);
        }
        return {};
    }

private:
    ScriptedAdSdkBridge& owner_;
};

// The default script plays every ad as fully watched; an empty script posts nothing.
ScriptedAdSdkBridge::ScriptedAdSdkBridge()
    : script([](const std::string& kind) { return shown_ad_messages(kind, true); }),
      instance_(std::make_shared<Instance>(*this)) {}

JavaValue ScriptedAdSdkBridge::call_static(const std::string& method, const JavaArgs& args) {
    // The prefix marks static calls, so that methods() can leave them out and list only instance
    // calls, in call order.
    calls.push_back({"static:" + method, args});
    if (fail_calls) throw engine::android::AndroidJavaException("HostBridge." + method + " failed");
    if (method != "GetInstance") engine::android::throw_no_such_method(class_name(), method);
    return JavaValue(instance_);
}

std::vector<std::string> ScriptedAdSdkBridge::methods() const {
    std::vector<std::string> names;
    for (const Call& c : calls)
        if (!c.method.starts_with("static:")) names.push_back(c.method);
    return names;
}

}  // namespace platform
