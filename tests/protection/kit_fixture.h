#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/platform/android_bridge.h"
#include "engine/platform/platform_identity.h"
#include "engine/register_engine_types.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "protection/play_guard_core.h"
#include "protection/play_guard_kit.h"
#include "protection/register_protection_types.h"
#include "protection/view/limit_tip_dialog.h"
#include "protection/view/pgk_root.h"
#include "protection/view/small_components.h"
#include "tests/support/test_engine.h"

namespace kit_tests {

namespace kv = com::tavrin::kvguard;

// The region plug-in as a test sets it.
class RegionFake : public engine::android::JavaClass {
public:
    explicit RegionFake(std::string region) : region(std::move(region)) {}
    std::string class_name() const override { return "com.pgk.regionplugin.PGKRegionDetection"; }
    engine::android::JavaValue call_static(const std::string& method, const engine::android::JavaArgs&) override {
        // Counted before the name is checked, so calls to unknown methods count too.
        ++calls;
        if (method != "PGKDeviceCurrentLocale") engine::android::throw_no_such_method(class_name(), method);
        // Read at each call, so a test can change the region after the class is registered.
        return engine::android::JavaValue(region);
    }
    std::string region;
    int calls = 0;
};

// The game's side of the kit: quit requests and results.
class GameCallback : public kv::IPlayGuardCallback {
public:
    void onPlayGuardResult(int code, const std::string&) override { results.push_back(code); }
    void onQuitGameProcess() override { ++quits; }
    std::vector<int> results;
    int quits = 0;
};

// What the game's login listener heard.
struct LoginRecord {
    std::vector<kv::entity::LoginResponseData> responses;
    std::vector<std::string> failures;
    std::shared_ptr<kv::entity::ISrvLoginListener> listener() {
        // Both lambdas point to this record, so it must stay where it is until the kit can no
        // longer call the listener.
        return std::make_shared<kv::view::SrvLoginListener>(
            [this](const kv::entity::LoginResponseData& r) { responses.push_back(r); },
            [this](const std::string& m) { failures.push_back(m); });
    }
};

// A fresh engine on virtual time and a kit that has never run: its statics
// live for the process, so each test starts them over.
class KitTest : public ::testing::Test {
protected:
    // 2026-12-25 20:00:00 in UTC+08:00.
    static constexpr int64_t kEvening = 1798200000;

    void SetUp() override {
        kv::register_protection_types();
        // The region plug-in is a Java class, so the run has to pass for an Android player.
        engine::platform::set_runtime_platform(engine::platform::RuntimePlatform::AndroidPlayer);
        kv::PlayGuardKit::Reset();
        engine_ = std::make_unique<testing_support::TestEngine>("kit");
        engine::add_engine_systems(eng());
        // Starts the wall clock at a fixed evening, so results do not depend on when the tests
        // run.
        eng().time().set_wall_origin(std::chrono::system_clock::time_point(std::chrono::seconds(kEvening)));
        region_ = std::make_shared<RegionFake>("CN");
        // The fake answers for its class name as long as this object lives.
        scoped_region_ = std::make_unique<engine::android::ScopedJavaClass>(region_->class_name(), region_);
        callback_ = std::make_shared<GameCallback>();
    }
    void TearDown() override {
        // The kit is reset first, while the engine that holds its views still exists.
        kv::PlayGuardKit::Reset();
        engine_.reset();
        scoped_region_.reset();
    }

    engine::Engine& eng() { return engine_->get(); }
    void frames(int n) { engine_->frames(n); }
    void seconds(double s) { engine_->seconds(s); }
    // Whole seconds as frames of one second each (long count-downs).
    void long_seconds(int s) {
        // One frame for each second, so a countdown test can work out exactly what each tick
        // reads.
        for (int i = 0; i < s; ++i) eng().step(1.0);
    }

    void start_kit(const std::string& region = "CN") {
        // Set before init, so the kit cannot pick up the region from before.
        region_->region = region;
        kv::PlayGuardKit::init("com.example.room", callback_);
    }

    kv::view::LimitTipDialog* dialog() { return kv::view::LimitTipDialog::Current(); }
    static std::string label(engine::Button* button) {
        // Looks for the text on the button's UIMarker; no button and no marker both give an empty
        // string.
        auto* marker = button ? button->get_component<kv::view::UIMarker>() : nullptr;
        return marker ? marker->text() : "";
    }
    // Asks for the whole hierarchy, so a node under a hidden parent counts as not shown, as does a
    // null one.
    static bool shown(engine::Node* node) { return node && node->active_in_hierarchy(); }
    template <class C>
    static bool shown(const engine::Weak<C>& c) {
        // A node is asked directly, while a component is asked through the node it sits on.
        if constexpr (std::is_same_v<C, engine::Node>) return c && c->active_in_hierarchy();
        else return c && c->node().active_in_hierarchy();
    }
    // A tap through the real hit test, once the fades have ended.
    void tap(engine::Node& node) {
        seconds(0.5);
        engine::Input::instance().tap(node);
        frames(2);
    }
    template <class C>
    void tap(const engine::Weak<C>& c) {
        // A failed ASSERT_TRUE leaves only this helper: the test is marked as failed but carries
        // on after the tap.
        ASSERT_TRUE(c);
        tap(c->node());
    }
    // The texts of the toasts now on screen.
    std::vector<std::string> toasts() {
        std::vector<std::string> out;
        auto* root = kv::view::PGKRoot::Current();
        // No view root or no toast layer simply means no toasts.
        if (!root || !root->m_LayerToastView) return out;
        // Keeps the order of the children, and tests take back() as the latest toast.
        for (auto* n : root->m_LayerToastView->children())
            if (auto* t = n->find("tv_title"))
                if (auto* text = t->get_component<engine::Text>()) out.push_back(text->text);
        return out;
    }

    std::unique_ptr<testing_support::TestEngine> engine_;
    std::shared_ptr<RegionFake> region_;
    std::unique_ptr<engine::android::ScopedJavaClass> scoped_region_;
    std::shared_ptr<GameCallback> callback_;
};

}  // namespace kit_tests
