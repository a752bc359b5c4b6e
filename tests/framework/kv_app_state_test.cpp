/*
 * Checks the service that tells bound callbacks when the game goes to the background or comes
 * back. The engine's pause and focus notices reach it, and it passes on a focus change only while
 * the application is paused. Callbacks are bound by name, separately for each of the two events,
 * and the tests read the order of their calls from a shared list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/scene/scene_tree.h"
#include "framework/system/kv_app_state.h"
#include "tests/framework/framework_fixture.h"

namespace framework_tests {

using namespace com::tavrin::kelvos;

class KVAppStateTest : public FrameworkTest {
protected:
    // Looked up anew each time, because the service may be destroyed and made again within one
    // test.
    KVAppState& state() { return KVAppState::Instance(); }
    std::vector<std::string> runs;
    // Returns a callback that notes its label in runs. It captures the fixture, so it must not be
    // called after the test is over.
    KVAppState::Action record(std::string what) {
        return [this, what] { runs.push_back(what); };
    }
};

TEST_F(KVAppStateTest, MadeOnAPersistentObjectOnFirstUse) {
    KVAppState& made = state();
    made.Initialize();
    EXPECT_EQ(made.node().name(), "[Singleton]KVAppState");
    EXPECT_TRUE(tree().kept(&made.node()));
}

TEST_F(KVAppStateTest, FocusChangesRelayOnlyWhilePaused) {
    state().BindEvent_OnGameInBackgroud(record("background"), "a");
    state().BindEvent_OnGameIsFocused(record("focus"), "a");
    engine::LogCapture log;

    eng().application_focus(false);
    eng().application_focus(true);
    EXPECT_TRUE(runs.empty());
    EXPECT_FALSE(log.contains("[KVAppState]应用切入到了后台"));

    // The pause alone runs nothing; it only opens the way for the focus changes that follow.
    eng().application_pause(true);
    EXPECT_TRUE(runs.empty());
    eng().application_focus(false);
    EXPECT_EQ(runs, (std::vector<std::string>{"background"}));
    EXPECT_TRUE(log.contains("[KVAppState]应用切入到了后台"));
    eng().application_focus(true);
    EXPECT_EQ(runs, (std::vector<std::string>{"background", "focus"}));
    EXPECT_TRUE(log.contains("[KVAppState]应用回到了前台"));
    eng().application_pause(false);
    EXPECT_EQ(runs.size(), 2u);
}

// Binding a name again for the same event replaces the earlier callback, so "first" never runs.
// The same name on the other event is a separate binding, and unbinding an unknown name changes
// nothing.
TEST_F(KVAppStateTest, BindingsByName) {
    state().BindEvent_OnGameIsFocused(record("first"), "TamselRec->OnGameRefocused");
    state().BindEvent_OnGameIsFocused(record("other"), "other");
    state().BindEvent_OnGameIsFocused(record("second"), "TamselRec->OnGameRefocused");
    state().BindEvent_OnGameInBackgroud(record("away"), "TamselRec->OnGameRefocused");
    state().UnBindEvent("other");
    state().BindEvent_OnGameInBackgroud(record("kept"), "onlyBackground");
    state().UnBindEvent("onlyBackground-not-bound");

    eng().background(5);  // pause, focus lost, focus back, resume
    EXPECT_EQ(runs, (std::vector<std::string>{"away", "kept", "second"}));

    runs.clear();
    // Unbinding by name covers both events: "away" and "second" are gone, and only "kept" is left.
    state().UnBindEvent("TamselRec->OnGameRefocused");
    eng().background(5);
    EXPECT_EQ(runs, (std::vector<std::string>{"kept"}));
}

// Changes made by a callback: an unbinding counts at once, while new or replaced callbacks wait
// for the next event.
TEST_F(KVAppStateTest, CallbacksMayBindAndUnbindDuringTheRelay) {
    auto& s = state();
    s.BindEvent_OnGameIsFocused(
        [&] {
            runs.push_back("a");
            s.UnBindEvent("b");                                // one not yet run
            s.BindEvent_OnGameIsFocused(record("late"), "late");  // waits for the next event
            s.BindEvent_OnGameIsFocused(record("a2"), "a");       // replaces the running one
        },
        "a");
    s.BindEvent_OnGameIsFocused(record("b"), "b");
    s.BindEvent_OnGameIsFocused(record("c"), "c");
    // Without the pause the focus change would not be relayed.
    eng().application_pause(true);
    eng().application_focus(true);
    EXPECT_EQ(runs, (std::vector<std::string>{"a", "c"}));

    runs.clear();
    eng().application_focus(true);
    // The pause still holds, so a second focus notice is relayed too. "a2" has taken over the
    // first place from "a", and "late" comes at the end.
    EXPECT_EQ(runs, (std::vector<std::string>{"a2", "c", "late"}));
}

// With the service gone, going to the background runs nothing. The service made afterwards starts
// empty, so only "new" runs although both were bound under the same name.
TEST_F(KVAppStateTest, DestroyedServiceLeavesTheBusAndForgetsItsBindings) {
    KVAppState* first = &state();
    first->BindEvent_OnGameInBackgroud(record("old"), "x");
    tree().destroy(&first->node());
    test_engine().frames(1);
    eng().background(1);
    EXPECT_TRUE(runs.empty());

    KVAppState& next = state();
    next.BindEvent_OnGameInBackgroud(record("new"), "x");
    eng().background(1);
    EXPECT_EQ(runs, (std::vector<std::string>{"new"}));
}

}  // namespace framework_tests
