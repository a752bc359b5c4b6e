/*
 * Pushes and pops windows on a screen's window stack and checks where the window nodes sit, what
 * LIFO holds, which layer is active and which notices the delegate received. A window node rests
 * in its wall's container; a push moves it under the show node, and it goes back when another
 * window covers it, when it is popped or when the wall changes. The journal records the behaviour
 * calls on windows, so tests clear it before the step they measure. An item-layer push sets the
 * current stack and wall aside, and the pop that ends it brings them back.
 */
#include "engine/core/log.h"
#include "tests/game/screens_fixture.h"

using namespace screens_test;

namespace {

// Walls A, B and C with a few windows each; wall A in view.
class WindowStackTest : public ::testing::Test {
protected:
    // The windows are created before the walls are built, and a frame runs before wall A is made
    // current. The two clears come last because the tests compare the journal and the notices as
    // whole lists, so an entry left over from the setup would fail them.
    void SetUp() override {
        room.window('A', "w_a_table")->add_component<Probe>();
        engine::Node* parasol = room.window('A', "w_a_parasol_base", {"lid"});
        parasol->add_component<Probe>();
        // The child carries a probe too, so a push that also called behaviours below the window
        // would leave an extra journal entry.
        parasol->find_child("lid")->add_component<Probe>();
        room.window('B', "w_b_desk")->add_component<Probe>();
        room.window('C', "w_c_case")->add_component<Probe>();
        room.build("ABC");
        room.frames(1);
        room.upwin->setCurrentScreen("A");
        room.delegate.clear();
        journal().clear();
    }
    // Names what is under the show node now; an empty list means that no window is attached, which
    // can be true while LIFO still has entries.
    std::vector<std::string> shown() { return names(room.show); }
    Room room{"upwin"};
};

TEST_F(WindowStackTest, StartBindsTheMembersHidesTheLayerAndIsReady) {
    EXPECT_TRUE(room.upwin->windowOK);
    EXPECT_EQ(room.upwin->Show.get(), room.show);
    EXPECT_EQ(room.upwin->WinC.get(), room.containers['C']);
    EXPECT_EQ(room.upwin->member("WinG"), room.containers['G']);
    EXPECT_FALSE(room.upwindow->active_self());
    EXPECT_FALSE(room.upitem->active_self());
}

TEST_F(WindowStackTest, PushShowsTheWindowAndCallsItsOwnBehavioursOnly) {
    // The node's name is the prefix followed by the object name: "w_" and "a_parasol_base" give
    // "w_a_parasol_base", and LIFO keeps this full name.
    room.upwin->push("a_parasol_base", "w_");
    EXPECT_TRUE(room.upwindow->active_self());
    EXPECT_EQ(shown(), (std::vector<std::string>{"w_a_parasol_base"}));
    EXPECT_EQ(room.upwin->LIFO, (std::vector<std::string>{"w_a_parasol_base"}));
    // Not the child "lid"; getConditions before execAnimation.
    EXPECT_EQ(journal(), (std::vector<std::string>{"w_a_parasol_base.getConditions", "w_a_parasol_base.execAnimation"}));
    // The complete-callback runs only when nothing could be shown.
    EXPECT_EQ(room.delegate.notices, (std::vector<std::string>{"beginPush"}));
}

TEST_F(WindowStackTest, StackAndPopShowTheWindowBelowAgain) {
    room.upwin->push("a_table", "w_");
    room.upwin->push("a_parasol_base", "w_");
    EXPECT_EQ(shown(), (std::vector<std::string>{"w_a_parasol_base"}));
    // Only the top window is attached. The covered one is back in its container, where the pop
    // below has to find it again, while its name stays in LIFO.
    EXPECT_NE(room.containers['A']->find_child("w_a_table"), nullptr);
    journal().clear();
    room.delegate.clear();

    room.upwin->pop();
    // The window that reappears is refreshed as if it had been pushed: conditions first, then the
    // animation.
    EXPECT_EQ(shown(), (std::vector<std::string>{"w_a_table"}));
    EXPECT_EQ(journal(), (std::vector<std::string>{"w_a_table.getConditions", "w_a_table.execAnimation"}));
    EXPECT_EQ(room.delegate.notices, (std::vector<std::string>{"beginPop"}));
    // The container is sorted by name after every move in it.
    EXPECT_EQ(names(room.containers['A']), (std::vector<std::string>{"w_a_parasol_base"}));

    room.upwin->pop();
    EXPECT_TRUE(room.upwin->LIFO.empty());
    EXPECT_TRUE(shown().empty());
    EXPECT_FALSE(room.upwindow->active_self());
    // The first "beginPop" is from the pop above, since the notices were not cleared in between.
    // Only the pop that leaves nothing to show adds "completePop" and hides the layer.
    EXPECT_EQ(room.delegate.notices, (std::vector<std::string>{"beginPop", "beginPop", "completePop"}));
    EXPECT_EQ(names(room.containers['A']), (std::vector<std::string>{"w_a_parasol_base", "w_a_table"}));
}

TEST_F(WindowStackTest, AnErrorInTheWindowsRefreshDoesNotReachTheStack) {
    // The probe is reached through the container because the window has not been pushed yet. Its
    // getConditions is journaled although it throws, and execAnimation still follows, so the error
    // ends inside the refresh and push carries on.
    room.containers['A']->find_child("w_a_table")->get_component<Probe>()->throwInConditions = true;
    room.upwin->push("a_table", "w_");
    EXPECT_EQ(journal(), (std::vector<std::string>{"w_a_table.getConditions", "w_a_table.execAnimation"}));
    EXPECT_EQ(shown(), (std::vector<std::string>{"w_a_table"}));
}

TEST_F(WindowStackTest, RefusedPushesLeaveTheStackAndLayerAsTheyWere) {
    room.upwin->push("a_table", "w_");
    room.delegate.clear();
    struct Case {
        std::string objectname, prefix;
    };
    // Four reasons to refuse: the window is already on top, the name is empty, no such window
    // exists, and the window exists but belongs to wall B while A is current. Each must end in
    // "failedPush" with the earlier window still attached.
    for (const Case& c : {Case{"a_table", "w_"}, Case{"", ""}, Case{"a_missing", "w_"}, Case{"b_desk", "w_"}}) {
        SCOPED_TRACE(c.prefix + c.objectname);
        room.delegate.clear();
        room.upwin->push(c.objectname, c.prefix);
        EXPECT_EQ(room.upwin->LIFO, (std::vector<std::string>{"w_a_table"}));
        EXPECT_EQ(shown(), (std::vector<std::string>{"w_a_table"}));
        EXPECT_TRUE(room.upwindow->active_self());
        EXPECT_EQ(room.delegate.notices, (std::vector<std::string>{"beginPush", "failedPush"}));
    }
}

TEST_F(WindowStackTest, PushWithoutAWallInViewIsRefused) {
    // The same window is accepted when wall A is current, so the refusal comes from the missing
    // wall alone.
    room.upwin->setCurrentScreen("");
    room.upwin->push("a_table", "w_");
    EXPECT_TRUE(room.upwin->LIFO.empty());
    EXPECT_EQ(room.delegate.notices, (std::vector<std::string>{"beginPush", "failedPush"}));
}

TEST_F(WindowStackTest, PopOnAnEmptyStackChangesNothing) {
    room.upwindow->set_active(true);  // whatever shows the layer, an empty pop leaves it
    room.upwin->pop();
    EXPECT_TRUE(room.upwindow->active_self());
    EXPECT_TRUE(room.upwin->LIFO.empty());
    // An empty stack counts as a failure, unlike the pop that takes the last window off, which
    // ends in "completePop".
    EXPECT_EQ(room.delegate.notices, (std::vector<std::string>{"beginPop", "failedPop"}));
}

TEST_F(WindowStackTest, ItemLayerPushWithAnotherWallAndItsReturn) {
    room.upwin->push("a_table", "w_");
    journal().clear();
    // The window layer starts behind the item layer in sibling order. The item push has to swap
    // them and its pop has to swap them back, so this order is the baseline for both checks below.
    ASSERT_LT(room.upwindow->sibling_index(), room.upitem->sibling_index());

    // The third argument asks for the item layer and the last one names the wall to take the
    // window from, here C instead of the current A.
    room.upwin->push("c_case", "w_", true, "", "C");
    EXPECT_EQ(room.upwin->currentScreen, "C");
    // The running stack moves to TEMPORARY_LIFO and LIFO starts afresh, so the pop below sees only
    // the item window and cannot take off "w_a_table" by mistake.
    EXPECT_EQ(room.upwin->TEMPORARY_LIFO, (std::vector<std::string>{"w_a_table"}));
    EXPECT_EQ(room.upwin->LIFO, (std::vector<std::string>{"w_c_case"}));
    EXPECT_EQ(shown(), (std::vector<std::string>{"w_c_case"}));
    // The window that was showing goes back to container A, its own, although the current wall is
    // now C.
    EXPECT_NE(room.containers['A']->find_child("w_a_table"), nullptr);
    EXPECT_GT(room.upwindow->sibling_index(), room.upitem->sibling_index());
    journal().clear();

    room.upwin->pop();
    // Taking off the only item window ends the detour: wall, stack, shown window and layer order
    // all return, and TEMPORARY_SCREEN is empty again.
    EXPECT_EQ(room.upwin->currentScreen, "A");
    EXPECT_FALSE(room.upwin->TEMPORARY_SCREEN.has_value());
    EXPECT_EQ(room.upwin->LIFO, (std::vector<std::string>{"w_a_table"}));
    EXPECT_EQ(shown(), (std::vector<std::string>{"w_a_table"}));
    EXPECT_NE(room.containers['C']->find_child("w_c_case"), nullptr);
    EXPECT_TRUE(room.upwindow->active_self());
    EXPECT_LT(room.upwindow->sibling_index(), room.upitem->sibling_index());
    // The window that comes back is not refreshed.
    EXPECT_TRUE(journal().empty());
}

TEST_F(WindowStackTest, ItemLayerPushWithoutScreenOrStackStillEndsWithTheItemInFront) {
    // No wall is named and no stack exists to set aside. The pop must still put the layers back in
    // order, but it hides the window layer, as there is no earlier window to return to.
    room.upwin->push("a_table", "w_", true);
    EXPECT_GT(room.upwindow->sibling_index(), room.upitem->sibling_index());
    room.upwin->pop();
    EXPECT_EQ(room.upwin->currentScreen, "A");
    EXPECT_FALSE(room.upwindow->active_self());
    EXPECT_LT(room.upwindow->sibling_index(), room.upitem->sibling_index());
}

TEST_F(WindowStackTest, RefusedItemLayerPushDoesNotSetTheStackAside) {
    room.upwin->push("a_table", "w_");
    room.delegate.clear();
    // The lookup in wall C fails, and by then nothing may have been changed: had the stack been
    // set aside first, LIFO would be empty and the wall would be C.
    room.upwin->push("c_missing", "w_", true, "", "C");
    EXPECT_EQ(room.upwin->currentScreen, "A");
    EXPECT_EQ(room.upwin->LIFO, (std::vector<std::string>{"w_a_table"}));
    EXPECT_TRUE(room.upwin->TEMPORARY_LIFO.empty());
    EXPECT_EQ(shown(), (std::vector<std::string>{"w_a_table"}));
    EXPECT_LT(room.upwindow->sibling_index(), room.upitem->sibling_index());
    EXPECT_EQ(room.delegate.notices, (std::vector<std::string>{"beginPush", "failedPush"}));
}

TEST_F(WindowStackTest, ItemLayerPushOfTheWindowNowShownTakesItBackFirst) {
    room.upwin->push("a_table", "w_");
    // An ordinary push of the top window is refused as a duplicate. Here the stack is set aside
    // and the node returned to its container first, so the lookup finds it and the same name ends
    // up in both lists.
    room.upwin->push("a_table", "w_", true);
    EXPECT_EQ(room.upwin->LIFO, (std::vector<std::string>{"w_a_table"}));
    EXPECT_EQ(room.upwin->TEMPORARY_LIFO, (std::vector<std::string>{"w_a_table"}));
    EXPECT_EQ(shown(), (std::vector<std::string>{"w_a_table"}));
}

TEST_F(WindowStackTest, ChangingTheWallReturnsTheShownWindowToItsContainer) {
    room.upwin->push("a_table", "w_");
    room.upwin->setCurrentScreen("B");
    EXPECT_TRUE(shown().empty());
    EXPECT_NE(room.containers['A']->find_child("w_a_table"), nullptr);
    // Changing the wall detaches the node but does not pop: the name stays in LIFO.
    EXPECT_EQ(room.upwin->LIFO, (std::vector<std::string>{"w_a_table"}));
}

TEST_F(WindowStackTest, TheBackButtonClosesTheTopWindow) {
    room.upwin->push("a_table", "w_");
    // The click goes through the Button component, so this also covers the wiring from the back
    // node to the pop.
    room.back->get_component<engine::Button>()->click();
    EXPECT_TRUE(room.upwin->LIFO.empty());
    EXPECT_FALSE(room.upwindow->active_self());
}

TEST(WindowStackQueue, QueuedActionsRunOnceAtStartAndTheFirstKeyStays) {
    Room fresh{"upwin-queue"};
    fresh.build("");
    std::vector<std::string> ran;
    fresh.upwin->AddActionQueue("x", [&] { ran.push_back("x1"); });
    fresh.upwin->AddActionQueue("x", [&] { ran.push_back("x2"); });
    fresh.upwin->AddActionQueue("y", [&] { ran.push_back("y"); });
    // All three actions are queued before the first frame. The second frame shows that they are
    // not run again, and "x2" is dropped because its key was already taken.
    fresh.frames(2);
    EXPECT_EQ(ran, (std::vector<std::string>{"x1", "y"}));
    // Start is over, so a late action is not picked up by the next frame and the count stays at 2.
    fresh.upwin->AddActionQueue("z", [&] { ran.push_back("z"); });
    fresh.frames(1);
    EXPECT_EQ(ran.size(), 2u);
}

// A wall whose start has not run yet: the window waits for it.
class DeferredAttachTest : public ::testing::Test {
protected:
    // Wall B is added after the frame has run, and no frame follows, so each test begins with B
    // current but not started.
    void SetUp() override {
        room.window('B', "w_b_desk")->add_component<Probe>();
        room.window('B', "w_b_table")->add_component<Probe>();
        room.build("A");
        room.frames(1);
        room.upwin->setCurrentScreen("B");
        wallB = room.addWall('B');
        journal().clear();
    }
    Room room{"upwin-deferred"};
    ABCDEFG* wallB = nullptr;
};

TEST_F(DeferredAttachTest, TheWindowIsAttachedWhenTheWallHasStarted) {
    ASSERT_FALSE(wallB->isCompleteStart);
    // The push is accepted at once: LIFO and the layer change now, while attaching and refreshing
    // the window wait for the wall's start.
    room.upwin->push("b_desk", "w_");
    EXPECT_EQ(room.upwin->LIFO, (std::vector<std::string>{"w_b_desk"}));
    EXPECT_TRUE(room.upwindow->active_self());
    EXPECT_TRUE(names(room.show).empty());
    EXPECT_TRUE(journal().empty());

    room.frames(1);
    EXPECT_TRUE(wallB->isCompleteStart);
    EXPECT_EQ(names(room.show), (std::vector<std::string>{"w_b_desk"}));
    EXPECT_EQ(journal(), (std::vector<std::string>{"w_b_desk.getConditions", "w_b_desk.execAnimation"}));
}

TEST_F(DeferredAttachTest, ASecondPushBeforeTheStartReplacesTheFirst) {
    room.upwin->push("b_desk", "w_");
    room.upwin->push("b_table", "w_");
    // Before the start a second push replaces the waiting one instead of stacking on it, so LIFO
    // has one name and "w_b_desk" never leaves its container.
    EXPECT_EQ(room.upwin->LIFO, (std::vector<std::string>{"w_b_table"}));
    room.frames(1);
    EXPECT_EQ(names(room.show), (std::vector<std::string>{"w_b_table"}));
    EXPECT_NE(room.containers['B']->find_child("w_b_desk"), nullptr);
}

}  // namespace
