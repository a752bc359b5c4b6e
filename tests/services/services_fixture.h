/*
 * Gives a services test a clean start: it puts fakes in place of three Java classes, clears the
 * process-wide state of the services, then builds an engine on top. A test fills the fakes,
 * advances time with frames() and reads back the alerts or events(). The order in the constructor
 * matters: the fakes go in first and the engine comes last, so it starts on state that is already
 * reset.
 */
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/android_bridge.h"
#include "engine/platform/platform_identity.h"
#include "framework/events/game_event_mgr.h"
#include "framework/native/kv_core_utils.h"
#include "framework/prefs/xplayer_prefs.h"
#include "framework/register_framework_types.h"
#include "framework/system/kelvos_system.h"
#include "platform/ad_sdk_host_bridge.h"
#include "platform/analytics_sdk_native.h"
#include "services/ads/game_ad_manager.h"
#include "services/ads/kelvos_ad_mgr.h"
#include "services/register_services_types.h"
#include "tests/support/test_engine.h"

namespace services_tests {

// The native utility class with packaged files given by the test; alerts
// are recorded.
class FakeUtils : public engine::android::JavaClass {
public:
    std::map<std::string, std::string> files;
    std::vector<std::pair<std::string, std::string>> alerts;

    std::string class_name() const override { return com::tavrin::kelvos::KVCoreUtils::JAVA_CLASS; }
    engine::android::JavaValue call_static(const std::string& method, const engine::android::JavaArgs& args) override {
        if (method == "readTextFileFromAssets") {
            auto it = files.find(args.at(1).as_string());
            // A file the test did not put in `files` fails as a Java exception, not as empty text,
            // so leaving it out exercises the caller's missing-file path.
            if (it == files.end()) throw engine::android::AndroidJavaException("no such asset");
            return it->second;
        }
        if (method == "getDeviceCRC") return std::string("0A1B2C3D");
        if (method == "showAlertDialog") {
            alerts.emplace_back(args.at(1).as_string(), args.at(2).as_string());
            return {};
        }
        // Any other method name ends here, so a new native call needs its own branch above.
        engine::android::throw_no_such_method(class_name(), method);
    }
};

// A fresh run of the services on an Android player, with the native
// utility class, the ad bridge and the analytics SDK replaced by fakes.
class ServicesTest : public ::testing::Test {
protected:
    ServicesTest()
        : utils_scope(com::tavrin::kelvos::KVCoreUtils::JAVA_CLASS, utils),
          bridge_scope(platform::AdSdkNames::kClassName, bridge),
          analytics_scope(platform::AnalyticsSdkNative::kClassName, analytics) {
        analytics->write_file = false;
        register_framework_types();
        register_services_types();
        // Set before the engine is built, and again in the destructor, so a test that switches
        // platform does not affect the next one.
        engine::platform::set_runtime_platform(engine::platform::RuntimePlatform::AndroidPlayer);
        com::tavrin::kelvos::GameEventMgr::Instance().CleanUpAll();
        com::tavrin::kelvos::KelvosSystem::Reset();
        com::tavrin::kelvos::XPlayerPrefs::Unload();
        com::tavrin::kelvos::KelvosAdMgr::ForgetConfig();
        GameAdManager::ResetStatics();
        engine = std::make_unique<testing_support::TestEngine>("services");
    }
    ~ServicesTest() override {
        // Unloads while the engine still exists; the other resets follow its end. The scopes are
        // destroyed only after this body, so they outlast the cleanup.
        com::tavrin::kelvos::XPlayerPrefs::Unload();
        engine.reset();
        com::tavrin::kelvos::GameEventMgr::Instance().CleanUpAll();
        com::tavrin::kelvos::KelvosSystem::Reset();
        com::tavrin::kelvos::KelvosAdMgr::ForgetConfig();
        engine::platform::set_runtime_platform(engine::platform::RuntimePlatform::AndroidPlayer);
    }

    // Steps of 1/60 s: frames(60) advances one second.
    void frames(int n) { engine->frames(n); }
    // Copies the matching records in their recorded order, so later records do not change the
    // result.
    std::vector<nlohmann::json> events() const {
        std::vector<nlohmann::json> out;
        for (auto& r : analytics->records())
            if (r["type"] == "event") out.push_back(r);
        return out;
    }

    // Declared ahead of the scopes: members are initialised in declaration order, and the scopes'
    // constructors take these pointers.
    std::shared_ptr<FakeUtils> utils = std::make_shared<FakeUtils>();
    std::shared_ptr<platform::ScriptedAdSdkBridge> bridge = std::make_shared<platform::ScriptedAdSdkBridge>();
    std::shared_ptr<platform::AnalyticsSdkNative> analytics = std::make_shared<platform::AnalyticsSdkNative>();
    engine::android::ScopedJavaClass utils_scope;
    engine::android::ScopedJavaClass bridge_scope;
    engine::android::ScopedJavaClass analytics_scope;
    std::unique_ptr<testing_support::TestEngine> engine;
};

}  // namespace services_tests
