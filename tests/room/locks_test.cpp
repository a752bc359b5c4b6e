// The locks with their own buttons and the three-key door, on a room built
// in code: drums, counters and switches pressed through their buttons, the
// one-second wait, the openings and the restores on load.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/injector.h"
#include "game/flow/my_fade.h"
#include "room/codeboxes/a_window_atari.h"
#include "room/codeboxes/a_window_input_box.h"
#include "room/codeboxes/w_b_wood_box_input_box.h"
#include "room/codeboxes/w_d_entrance_input_box.h"
#include "room/codeboxes/w_d_shell_input_box.h"
#include "tests/room/room_fixture.h"

namespace {

using room_test::Room;
using Stack = std::vector<std::string>;

// Base of the lock tests: a room whose open windows are tracked by name in upwin's LIFO, with D as
// the current screen. The derived fixtures add their rows and nodes in their constructors, before
// the test body runs, and DoorTest changes the screen to A.
class LockTest : public ::testing::Test {
public:
    LockTest() {
        room.upwin->Show = room.node("Show");
        room.upwin->currentScreen = "D";
    }

    // A lock of type T on the window `name` of wall D with the buttons
    // "input1".."input<buttons>" and the other children named, started.
    template <class T>
    T* lock(const std::string& name, int buttons, const std::vector<std::string>& children = {}) {
        engine::Node* w = room.window('D', name, children);
        for (int k = 1; k <= buttons; ++k) room.node("input" + std::to_string(k), w)->add_component<engine::Button>();
        w->set_active(false);
        T* t = w->add_component<T>();
        room.inject(*t);
        w->set_active(true);
        room.frames();
        return t;
    }
    static void press(engine::Component& lock, int button, int times = 1) {
        for (int i = 0; i < times; ++i) Room::tap(lock.node().find_child("input" + std::to_string(button)));
    }
    // Returned by reference: tests compare the names of the open windows and also overwrite them,
    // to act as if the player had left a window while a success was pending.
    Stack& stack() { return room.upwin->LIFO; }

    Room room{"locks"};
};

// The wooden box -----------------------------------------------------------------

class WoodBoxTest : public LockTest {
public:
    // Sets up both close-ups of the box, item_wood_box and item_wood_box_unlock, hidden in the
    // item layer. Opening swaps them by renaming, so a search for item_wood_box finds the unlocked
    // one from then on.
    WoodBoxTest() {
        room.row("b_wood_box_input_box", "NOT_OPEN");
        room.row("item_wood_box", "AVAILABLE", "USED");
        engine::Node* hiddens = room.node("Hiddens", room.node("UpItem"));
        room.upitem->Hiddens = hiddens;
        room.upitem->Show = room.node("Show", hiddens->parent());
        locked = room.node("item_wood_box", hiddens);
        unlocked = room.node("item_wood_box_unlock", hiddens);
        box = build();
        room.upwin->push("w_b_wood_box_input_box");
    }
    // The drums lie under "mask", at the height of the value 0.
    w_b_wood_box_input_box* build() {
        engine::Node* w = room.window('D', "w_b_wood_box_input_box");
        for (int k = 1; k <= 4; ++k) room.node("input" + std::to_string(k), w)->add_component<engine::Button>();
        engine::Node* mask = room.node("mask", w);
        for (int k = 1; k <= 4; ++k) room.node("input_disp" + std::to_string(k), mask)->rect().anchored_position.y = -90;
        // The buttons are in place and the lock is injected before the window turns active,
        // because the lock wires its buttons when it starts and needs its dependencies by then.
        w->set_active(false);
        auto* t = w->add_component<w_b_wood_box_input_box>();
        room.inject(*t);
        w->set_active(true);
        room.frames();
        return t;
    }
    float height(int drum) {
        return box->node().find_child("mask")->find_child("input_disp" + std::to_string(drum))->rect().anchored_position.y;
    }

    engine::Weak<engine::Node> locked, unlocked;
    w_b_wood_box_input_box* box = nullptr;
};

TEST_F(WoodBoxTest, ADrumCyclesThroughItsFourHeights) {
    std::vector<std::pair<float, int>> seen;
    for (int i = 0; i < 4; ++i) {
        press(*box, 2);
        // The height is read 0.6 s after the press. The stops are uneven, -90, -30, 30 and 93, so
        // a height is not value * 60 - 90: value 3 would give 90.
        room.seconds(0.6);
        seen.emplace_back(height(2), box->values()[1]);
    }
    EXPECT_EQ(seen, (std::vector<std::pair<float, int>>{{-30, 1}, {30, 2}, {93, 3}, {-90, 0}}));
    EXPECT_FLOAT_EQ(height(1), -90);
}

TEST_F(WoodBoxTest, APressWithinTheSecondPutsTheOpeningOffUntilASecondAfterTheLastRightPress) {
    // The answer is 3, 1, 0, 2; drum 3 already stands at 0 and needs no press.
    for (auto [drum, times] : {std::pair{1, 3}, {2, 1}, {4, 2}}) press(*box, drum, times);
    room.seconds(0.8);
    press(*box, 3, 4);  // round to 0 again: still right, the count starts afresh
    // By the end of this step 1.7 s have passed since the combination first became right but 0.9 s
    // since the last press, so the box must still be shut; the next 0.2 s take it past the second.
    room.seconds(0.9);
    EXPECT_EQ(room.stat("b_wood_box_input_box"), "NOT_OPEN");
    room.seconds(0.2);
    EXPECT_EQ(room.stat("b_wood_box_input_box"), "OPEN");
    EXPECT_EQ(room.openSteps("b_wood_box_input_box"), 0);
    EXPECT_TRUE(stack().empty());
    // The unlocked box takes the close-up's name and is shown at once.
    EXPECT_EQ(unlocked->name(), "item_wood_box");
    EXPECT_EQ(locked->name(), "item_wood_box_backup");
    EXPECT_EQ(room.upitem->getShow()->find_child("item_wood_box"), unlocked.get());
}

// Back and Close within the second: the box opens, but the close-up is not
// opened again and no window is closed for it.
TEST_F(WoodBoxTest, ASuccessAfterItsWindowLeftUnlocksTheBoxAndClosesNothing) {
    for (auto [drum, times] : {std::pair{1, 3}, {2, 1}, {4, 2}}) press(*box, drum, times);
    // Replaces the whole stack while the success is pending: the lock's own window is no longer on
    // it, and w_b_desk must survive.
    stack() = {"w_b_desk"};
    room.seconds(1.1);
    EXPECT_EQ(room.stat("b_wood_box_input_box"), "OPEN");
    EXPECT_EQ(stack(), Stack{"w_b_desk"});
    EXPECT_EQ(unlocked->name(), "item_wood_box");
    EXPECT_FALSE(room.upitem->getShow()->find_child("item_wood_box")) << "the close-up stays closed";
}

TEST_F(WoodBoxTest, AWrongCombinationNeverOpens) {
    // Gives 3, 2, 0, 0 against the answer 3, 1, 0, 2; three seconds leave ample time for a
    // mistaken success to show.
    press(*box, 1, 3);
    press(*box, 2, 2);
    room.seconds(3);
    EXPECT_EQ(room.stat("b_wood_box_input_box"), "NOT_OPEN");
    EXPECT_EQ(stack(), Stack{"w_b_wood_box_input_box"});
}

TEST_F(WoodBoxTest, RestoresTheUnlockedCloseUpOrTheCarriedBox) {
    room.ready();
    // Init takes the saved state as its argument: the row still reads NOT_OPEN here, and the swap
    // happens all the same.
    box->Init(std::string("OPEN"));
    EXPECT_EQ(unlocked->name(), "item_wood_box");
    EXPECT_EQ(locked->name(), "item_wood_box_backup");
    // Neither a missing state nor NOT_OPEN undoes a swap that has been made.
    box->Init(std::nullopt);
    box->Init(std::string("NOT_OPEN"));
    EXPECT_EQ(unlocked->name(), "item_wood_box");
}

// The entrance ---------------------------------------------------------------------

class EntranceTest : public LockTest {
public:
    EntranceTest() {
        room.row("d_entrance_input_box", "NOT_OPEN");
        room.row("item_letter", "NOT_AVAILABLE", "AVAILABLE");
        closedView = room.window('D', "w_d_entrance");
        openView = room.window('D', "w_d_entrance_open");
        std::vector<std::string> marks;
        for (int k = 1; k <= 4; ++k)
            for (int m = 1; m <= 3; ++m) marks.push_back("input_disp" + std::to_string(k) + "_" + std::to_string(m));
        entrance = lockWithViews(marks);
        // All marks go dark to agree with the counters' starting value 0.
        for (const auto& m : marks) entrance->node().find_child(m)->set_active(false);
        // Pushed before the lock's window, so the lock lies on top, as when it is opened from the
        // entrance view.
        room.upwin->push("w_d_entrance");
        room.upwin->push("w_d_entrance_input_box");
    }
    w_d_entrance_input_box* lockWithViews(const std::vector<std::string>& marks) {
        engine::Node* w = room.window('D', "w_d_entrance_input_box", marks);
        for (int k = 1; k <= 4; ++k) room.node("input" + std::to_string(k), w)->add_component<engine::Button>();
        w->set_active(false);
        auto* t = w->add_component<w_d_entrance_input_box>();
        room.inject(*t);
        // Views listed here are destroyed when the door opens, and w_d_entrance_open takes over
        // the name w_d_entrance, so later lookups by that name get the open view.
        t->Delobjctes.emplace_back(closedView.get());
        t->w_d_entrance_open = openView;
        w->set_active(true);
        room.frames();
        return t;
    }
    int lit(int counter) {
        int n = 0;
        for (int m = 1; m <= 3; ++m)
            n += entrance->node().find_child("input_disp" + std::to_string(counter) + "_" + std::to_string(m))->active_self();
        return n;
    }
    // The answer is 2, 3, 1, 3, entered from counters at 0. Counters run modulo 4, so a second
    // call would give 0, 2, 2, 2 and not the answer.
    void enterAnswer() {
        for (auto [counter, times] : {std::pair{1, 2}, {2, 3}, {3, 1}, {4, 3}}) press(*entrance, counter, times);
    }

    engine::Weak<engine::Node> closedView, openView;
    w_d_entrance_input_box* entrance = nullptr;
};

TEST_F(EntranceTest, ACounterLightsOneMoreMarkAPressAndTheFourthClearsThem) {
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        press(*entrance, 3);
        seen.push_back(lit(3));
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 0}));
    EXPECT_EQ(lit(1), 0);
}

TEST_F(EntranceTest, WithoutTheLetterTheRightCountsLeaveTheDoorShut) {
    engine::LogCapture log;
    // This call checks the letter's row, so it comes before the answer. The row says
    // NOT_AVAILABLE, and the right counts then have no effect.
    entrance->getConditions();
    enterAnswer();
    room.seconds(2);
    EXPECT_EQ(room.stat("d_entrance_input_box"), "NOT_OPEN");
    EXPECT_TRUE(log.contains("クリア条件を満たしていません === w_d_entrance_input_box item_letter === NOT_AVAILABLE"));
}

TEST_F(EntranceTest, WithTheLetterCarriedTheDoorOpensAndTheLetterStays) {
    room.database->execute("UPDATE ObjectDataSource SET stat = 'AVAILABLE' WHERE name = 'item_letter'");
    engine::Node* letter = room.carry("item_letter", 0);
    entrance->getConditions();
    enterAnswer();
    room.seconds(1.1);
    EXPECT_EQ(room.stat("d_entrance_input_box"), "OPEN");
    EXPECT_EQ(std::count(stack().begin(), stack().end(), "w_d_entrance_input_box"), 0);
    EXPECT_FALSE(closedView);
    EXPECT_EQ(openView->name(), "w_d_entrance");
    // The opening must not consume the letter: same icon, same slot, same stat.
    EXPECT_EQ(room.slots[0]->find_child("item_letter"), letter);
    EXPECT_EQ(room.stat("item_letter"), "AVAILABLE");
}

// The window left within the second (Back, and Back again): the door still
// opens and takes the entrance's name, but no window is closed for it.
TEST_F(EntranceTest, ASuccessAfterItsWindowLeftOpensTheDoorAndClosesNothing) {
    room.database->execute("UPDATE ObjectDataSource SET stat = 'AVAILABLE' WHERE name = 'item_letter'");
    room.carry("item_letter", 0);
    entrance->getConditions();
    enterAnswer();
    for (const Stack& left : {Stack{"w_d_entrance"}, Stack{}}) {
        SCOPED_TRACE(left.size());
        // The first round leaves the row at OPEN, so it is put back; otherwise the second round
        // would pass without opening anything.
        room.database->execute("UPDATE ObjectDataSource SET stat = 'NOT_OPEN' WHERE name = 'd_entrance_input_box'");
        stack() = left;
        engine::LogCapture log;
        // From 2 the presses give 3, 0, 1, 2. The last one makes the counts right again and starts
        // the wait anew, in the second round too, where the first success is already spent.
        for (int i = 0; i < 4; ++i) press(*entrance, 1);  // round to the same count: the second again
        room.seconds(1.1);
        EXPECT_EQ(room.stat("d_entrance_input_box"), "OPEN");
        EXPECT_EQ(stack(), left);
        EXPECT_EQ(openView->name(), "w_d_entrance");
        // In the second round the closed view has been destroyed already; opening again must not
        // log a warning that something does not exist.
        EXPECT_FALSE(log.contains(engine::LogLevel::Warning, "存在しません"));
    }
}

// A letter carried when the opened entrance is restored stays in the
// inventory, as it does when the door opens in play: it is still needed.
TEST_F(EntranceTest, TheRestoreOfTheOpenedDoorKeepsTheCarriedLetter) {
    engine::Node* letter = room.carry("item_letter", 3);
    room.ready();
    entrance->Init(std::string("OPEN"));
    // The frames let the destruction of the closed view finish before its handle is read.
    room.frames();
    EXPECT_FALSE(closedView);
    EXPECT_EQ(openView->name(), "w_d_entrance");
    EXPECT_EQ(room.slots[3]->find_child("item_letter"), letter);
}

// The shell ------------------------------------------------------------------------

class ShellTest : public LockTest {
public:
    ShellTest() {
        room.row("d_shell_input_box", "NOT_OPEN");
        room.row("item_goggles", "USED", "AVAILABLE");
        room.row("item_red_key", "NOT_AVAILABLE", "AVAILABLE");
        room.icon("item_red_key");
        engine::Node* w = room.window('D', "w_d_shell_input_box");
        for (int k = 1; k <= 5; ++k) room.node("input" + std::to_string(k), w)->add_component<engine::Button>();
        engine::Node* box = room.node("box", w);
        box->set_active(false);
        engine::Node* key = room.node("redkey", box);
        key->add_component<engine::Button>();
        w->set_active(false);
        shell = w->add_component<w_d_shell_input_box>();
        room.inject(*shell);
        shell->Redkeyobj = key;
        w->set_active(true);
        room.frames();
        redKey = key;
        room.upwin->push("w_d_shell_input_box");
    }
    // Turns on switches 1, 3 and 4, giving 1, 0, 1, 1, 0. Presses toggle, so calling it twice
    // would undo the pattern.
    void enterAnswer() {
        for (int k : {1, 3, 4}) press(*shell, k);
    }
    engine::Node* box() { return shell->node().find_child("box"); }

    w_d_shell_input_box* shell = nullptr;
    engine::Weak<engine::Node> redKey;
};

TEST_F(ShellTest, ASwitchFlipsItsButtonAndTheSecondPressFlipsItBack) {
    engine::Node* input = shell->node().find_child("input2");
    press(*shell, 2);
    EXPECT_FLOAT_EQ(input->rect().scale.x, -1);
    EXPECT_EQ(shell->values()[1], 1);
    press(*shell, 2);
    EXPECT_FLOAT_EQ(input->rect().scale.x, 1);
    EXPECT_EQ(shell->values()[1], 0);
}

// The goggles' use is first checked on a showing after the lock's start.
TEST_F(ShellTest, ThePatternCountsOnlyOnceTheWindowHasBeenShownWithTheGogglesUsed) {
    // The pattern is right and the goggles' row says USED, yet nothing opens, because
    // getConditions() has not been called.
    enterAnswer();
    room.seconds(2);
    EXPECT_EQ(room.stat("d_shell_input_box"), "NOT_OPEN");

    shell->getConditions();
    // On and off again: the pattern ends as it was, but the second press is a new right press and
    // starts the wait.
    press(*shell, 5, 2);
    room.seconds(1.1);
    EXPECT_EQ(room.stat("d_shell_input_box"), "OPEN");
    EXPECT_TRUE(box()->active_self());
    // Unlike the wood box and the entrance, the shell keeps its window open, since the red key
    // still has to be taken from it.
    EXPECT_EQ(stack(), Stack{"w_d_shell_input_box"});
    // The switches no longer turn.
    press(*shell, 1);
    // Switch 1 was on from the answer and must remain so; a live switch would have gone back to 0.
    EXPECT_EQ(shell->values()[0], 1);
    EXPECT_FLOAT_EQ(shell->node().find_child("input1")->rect().scale.x, -1);

    Room::tap(redKey.get());
    room.frames();
    EXPECT_EQ(room.stat("item_red_key"), "AVAILABLE");
    EXPECT_NE(room.slots[0]->find_child("item_red_key"), nullptr);
    EXPECT_FALSE(redKey);
}

TEST_F(ShellTest, TheOpenedShellIsRestoredWithItsSwitchesStill) {
    room.ready();
    shell->Init(std::string("OPEN"));
    EXPECT_TRUE(box()->active_self());
    press(*shell, 2);
    EXPECT_EQ(shell->values()[1], 0);
}

// The villa door -------------------------------------------------------------------

class DoorTest : public LockTest {
public:
    DoorTest() {
        // Replaces the D set by the base constructor, as this lock's window belongs to wall A.
        room.upwin->currentScreen = "A";
        room.row("a_window_input_box", "NOT_OPEN");
        for (const char* key : Keys) {
            room.row(key, "AVAILABLE", "USED");
            room.icon(key);
        }
        room.row("item_cork", "AVAILABLE", "USED");
        wallA = room.node("A", room.screen);
        windowOnWall = room.node("window_obj", wallA);
        room.screens->settings.push_back({wallA, "A", ""});
        build();
        room.upwin->push("w_a_window_input_box");
    }
    // Kept apart from the constructor because the test of the key orders needs a fresh door for
    // each one. The lock sits on the window and the keyhole component on its child a_window_atari;
    // both are injected before the window turns active.
    void build() {
        engine::Node* w = room.window('A', "w_a_window_input_box", {"red_key", "blue_key", "green_key"});
        for (const char* view : {"red_key", "blue_key", "green_key"}) w->find_child(view)->set_active(false);
        engine::Node* a = room.node("a_window_atari", w);
        a->add_component<engine::Button>();
        w->set_active(false);
        door = w->add_component<a_window_input_box>();
        room.inject(*door);
        atari = a->add_component<a_window_atari>();
        room.inject(*atari);
        atari->red_key = w->find_child("red_key");
        atari->blue_key = w->find_child("blue_key");
        atari->green_key = w->find_child("green_key");
        w->set_active(true);
        room.frames();
    }
    // Carries the key, makes it the focused item and taps the keyholes. The slot is the key's
    // index in Keys, red 0, blue 1, green 2, so two different keys never share a slot; key must be
    // one of the three, since a miss would give slot 3.
    void insert(const std::string& key) {
        auto it = std::find(std::begin(Keys), std::end(Keys), key);
        int slot = static_cast<int>(it - std::begin(Keys));
        room.items->ItemFocusObj = room.carry(key, slot);
        Room::tap(&atari->node());
    }
    bool shown(const std::string& view) { return door->node().find_child(view)->active_self(); }

    static constexpr const char* Keys[] = {"item_red_key", "item_blue_key", "item_green_key"};
    engine::Node* wallA = nullptr;
    engine::Weak<engine::Node> windowOnWall;
    a_window_input_box* door = nullptr;
    a_window_atari* atari = nullptr;
};

TEST_F(DoorTest, TheThirdKeyOpensTheDoorInEveryOrder) {
    std::vector<std::string> order(std::begin(Keys), std::end(Keys));
    // next_permutation visits every order only when it starts from the sorted one: blue, green,
    // red comes first, and there are six rounds.
    std::sort(order.begin(), order.end());
    do {
        SCOPED_TRACE(order[0] + " " + order[1] + " " + order[2]);
        room.database->execute("UPDATE ObjectDataSource SET stat = 'NOT_OPEN' WHERE name = 'a_window_input_box'");
        room.database->execute("UPDATE ProgressDataSource SET isclear = 9");
        windowOnWall->set_active(true);
        door->node().destroy();
        // The frames finish the destruction of the old window before build() adds another with the
        // same name.
        room.frames();
        build();
        stack() = {"w_a_window_input_box"};

        insert(order[0]);
        insert(order[1]);
        EXPECT_EQ(room.stat("a_window_input_box"), "NOT_OPEN");
        EXPECT_TRUE(atari->node().active_self());
        insert(order[2]);
        // Checked right after the tap, without any time passing: the keys have no one-second wait.
        EXPECT_EQ(room.stat("a_window_input_box"), "OPEN");
        for (const char* key : Keys) EXPECT_EQ(room.stat(key), "USED");
        for (const char* view : {"red_key", "blue_key", "green_key"}) EXPECT_TRUE(shown(view)) << view;
        EXPECT_FALSE(atari->node().active_self());
        EXPECT_FALSE(windowOnWall->active_self());
        EXPECT_TRUE(stack().empty());
        room.frames();
        for (auto& slot : room.slots) EXPECT_EQ(slot->child_count(), 0u);
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST_F(DoorTest, AnotherItemOrNoneChangesNothing) {
    Room::tap(&atari->node());
    room.items->ItemFocusObj = room.carry("item_cork", 5);
    Room::tap(&atari->node());
    room.frames();
    EXPECT_NE(room.slots[5]->find_child("item_cork"), nullptr);
    EXPECT_EQ(room.stat("item_cork"), "AVAILABLE");
    EXPECT_FALSE(shown("red_key") || shown("blue_key") || shown("green_key"));
    EXPECT_EQ(stack(), Stack{"w_a_window_input_box"});
}

TEST_F(DoorTest, KeysPutInBeforeAReloadStayInAndTheLastOneOpens) {
    // The rows of the keys are the record of what is in the door: given NOT_OPEN, Init() brings
    // back the views and flags of the keys marked USED.
    room.database->execute("UPDATE ObjectDataSource SET stat = 'USED' WHERE name IN ('item_red_key', 'item_green_key')");
    room.ready();
    door->Init(std::string("NOT_OPEN"));
    EXPECT_TRUE(shown("red_key"));
    EXPECT_TRUE(shown("green_key"));
    EXPECT_FALSE(shown("blue_key"));
    EXPECT_TRUE(atari->isRedkey && atari->isGreenkey && !atari->isBluekey);
    EXPECT_EQ(room.stat("a_window_input_box"), "NOT_OPEN");

    // The restored flags count like keys put in by hand, so the one missing key opens the door.
    insert("item_blue_key");
    EXPECT_EQ(room.stat("a_window_input_box"), "OPEN");
    EXPECT_FALSE(windowOnWall->active_self());
}

// A run that ended between the third key and the door's own write: the
// restore opens the door, or there would be no way on.
TEST_F(DoorTest, WithAllThreeKeysAlreadyInTheRestoreOpensTheDoor) {
    // The pattern matches the three key rows and not item_cork.
    room.database->execute("UPDATE ObjectDataSource SET stat = 'USED' WHERE name LIKE 'item_%_key'");
    room.ready();
    door->Init(std::string("NOT_OPEN"));
    EXPECT_EQ(room.stat("a_window_input_box"), "OPEN");
    EXPECT_EQ(room.openSteps("a_window_input_box"), 0);
    EXPECT_FALSE(atari->node().active_self());
    EXPECT_FALSE(windowOnWall->active_self());
    EXPECT_EQ(stack(), Stack{"w_a_window_input_box"}) << "nothing is closed on load";
}

TEST_F(DoorTest, TheOpenedDoorIsRestoredWithoutItsKeyholesAndWithoutTheWindowOnTheWall) {
    room.ready();
    door->Init(std::string("OPEN"));
    EXPECT_FALSE(atari->node().active_self());
    EXPECT_FALSE(windowOnWall->active_self());
    // The keys' rows still say AVAILABLE here; restoring the door as OPEN does not turn their
    // views on.
    EXPECT_FALSE(shown("red_key"));
}

TEST_F(DoorTest, AnOperationOnAWallOrKeyViewDestroyedEarlierIsHarmless) {
    windowOnWall->destroy();
    // One node goes by the usual destruction and the other at once, so both are gone when Init()
    // and the last key would reach for them. The door must still open.
    room.tree().destroy_immediate(door->node().find_child("blue_key"));
    room.frames();
    room.database->execute("UPDATE ObjectDataSource SET stat = 'USED' WHERE name IN ('item_blue_key', 'item_red_key')");
    room.ready();
    door->Init(std::string("NOT_OPEN"));
    insert("item_green_key");
    EXPECT_EQ(room.stat("a_window_input_box"), "OPEN");
}

// Before start -------------------------------------------------------------------

// The buttons are wired when a lock starts; its handlers called by name
// before that (a scene binding firing early) change nothing.
template <class T>
void expectHandlersIdleBeforeStart(Room& room, const std::string& name, int handlers) {
    SCOPED_TRACE(name);
    // The window is made inactive and stays so, which keeps the lock from starting: its handlers
    // exist, but the buttons are not wired.
    engine::Node* w = room.window('D', name);
    for (int k = 1; k <= handlers; ++k) room.node("input" + std::to_string(k), w)->add_component<engine::Button>();
    w->set_active(false);
    T* lock = w->add_component<T>();
    room.inject(*lock);
    // The registry finds each handler by its name, LockNo1 and up, and so bypasses the buttons.
    for (int k = 1; k <= handlers; ++k) engine::TypeRegistry::instance().call(*lock, "LockNo" + std::to_string(k));
    for (int v : lock->values()) EXPECT_EQ(v, 0);
}

TEST(LocksBeforeStartTest, HandlersCalledByNameDoNothing) {
    Room room{"locks-early"};
    // The last argument is the lock's number of buttons: four drums, four counters, five switches.
    expectHandlersIdleBeforeStart<w_b_wood_box_input_box>(room, "w_b_wood_box_input_box", 4);
    expectHandlersIdleBeforeStart<w_d_entrance_input_box>(room, "w_d_entrance_input_box", 4);
    expectHandlersIdleBeforeStart<w_d_shell_input_box>(room, "w_d_shell_input_box", 5);
}

}  // namespace
