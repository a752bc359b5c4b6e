#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/android_bridge.h"

namespace platform {

// One message of the ad SDK to a scene object: method and text argument.
struct AdSdkMessage {
    std::string object;
    std::string method;
    std::optional<std::string> arg;
    friend bool operator==(const AdSdkMessage&, const AdSdkMessage&) = default;
};

// The names the native ad SDK speaks.
struct AdSdkNames {
    static constexpr const char* kClassName = "com.tavrin.kelvos_adsdk.kvadsdkhostbridge.HostBridge";
    static constexpr const char* kHostObject = "KVADHostMgr";
    static constexpr const char* kPauseObject = "KelvosAdMgr";
};

// The messages a real SDK sends for a shown ad, in its order: pause, shown,
// completed (a rewarded video watched to the end), closed, resume. A video
// closed before its end reports a failure before the close.
std::vector<AdSdkMessage> shown_ad_messages(const std::string& kind, bool watched);
// What it sends for an ad it cannot show.
std::vector<AdSdkMessage> failed_ad_messages(const std::string& kind);

// The desktop stand-in of the maker's ad bridge class. GetInstance gives the
// bridge; a shown ad is a simulated one in the window (see SimulatedAdView),
// on unscaled time, so headless runs play it through on virtual time. The
// fill setting decides whether an ad is available; without one, or while
// another is on screen, the show fails at once.
class AdSdkHostBridge : public engine::android::JavaClass {
public:
    struct Settings {
        bool fill = true;
        double interstitial_seconds = 3;
        double video_seconds = 5;
    };
    // A shown ad as the run saw it.
    struct Shown {
        std::string kind;
        bool watched = false;
    };

    AdSdkHostBridge();
    AdSdkHostBridge(const AdSdkHostBridge&) = delete;
    AdSdkHostBridge& operator=(const AdSdkHostBridge&) = delete;
    std::string class_name() const override { return AdSdkNames::kClassName; }
    engine::android::JavaValue call_static(const std::string& method, const engine::android::JavaArgs& args) override;

    Settings& settings() { return settings_; }
    bool banner_visible() const { return banner_visible_; }
    int banner_gravity() const { return banner_gravity_; }
    bool initialized() const { return initialized_; }
    bool showing() const { return showing_; }
    const std::vector<Shown>& shown() const { return shown_; }
    // Every instance call, by method name, in order.
    const std::vector<std::string>& calls() const { return calls_; }

private:
    class Instance;
    engine::android::JavaValue call(const std::string& method, const engine::android::JavaArgs& args);
    void show(const std::string& kind, double seconds);
    static void post(const std::vector<AdSdkMessage>& messages);

    std::shared_ptr<engine::android::JavaObject> instance_;
    // A simulated ad on screen may outlive a bridge replaced in a test.
    std::shared_ptr<AdSdkHostBridge*> self_ = std::make_shared<AdSdkHostBridge*>(this);
    Settings settings_;
    bool initialized_ = false;
    bool showing_ = false;
    bool banner_visible_ = false;
    int banner_gravity_ = 87;
    std::vector<Shown> shown_;
    std::vector<std::string> calls_;
};

// A recording fake of the ad bridge for tests: records each call and
// answers a show with a script of messages, posted at once, which a test can
// change to drop, repeat or reorder messages (the standard order by default).
class ScriptedAdSdkBridge : public engine::android::JavaClass {
public:
    struct Call {
        std::string method;
        engine::android::JavaArgs args;
    };
    using Script = std::function<std::vector<AdSdkMessage>(const std::string& kind)>;

    ScriptedAdSdkBridge();
    std::string class_name() const override { return AdSdkNames::kClassName; }
    engine::android::JavaValue call_static(const std::string& method, const engine::android::JavaArgs& args) override;

    Script script;  // the answer to a show (shown, watched, by default)
    bool fail_calls = false;  // every call raises, as a missing bridge does
    std::vector<Call> calls;
    std::vector<std::string> methods() const;

private:
    class Instance;
    std::shared_ptr<engine::android::JavaObject> instance_;
};

}  // namespace platform
