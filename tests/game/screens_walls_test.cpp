/*
 * Checks how walls wire themselves up at the start and how they answer taps. In the first frame a
 * wall puts triggers on objects named after its own rows, on the wall and inside its windows, and
 * hands row states to the windows' behaviours through Init. A later tap looks up the row by name,
 * and its verb leads to the window stack, the inventory, a gimmick or the pager. Rows, nodes and
 * windows therefore have to exist before that frame. Results are read from those parts, from the
 * captured log and from the journal the test behaviours write.
 */
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "tests/game/screens_fixture.h"

using namespace screens_test;

namespace {

// Uses EXPECT because the ASSERT macros need a function that returns void. A missing name is
// recorded as a failure and null goes back to the caller.
engine::Node* child(engine::Node* parent, const std::string& name) {
    engine::Node* n = parent->find_child(name);
    EXPECT_NE(n, nullptr) << name;
    return n;
}

// Wall B with one row for each verb, its windows and a pickup with an icon.
class WallTest : public ::testing::Test {
protected:
    // Rows, objects, windows and icons are set up before the build and its first frame, as the
    // start goes through them once. The journal and the log are emptied last, so a test sees only
    // what its own taps produce.
    void SetUp() override {
        // The columns are name, state, wall and verb. Some rows are there to be refused or missed:
        // b_odd has its verb in lower case, b_lamp has no object on the wall, and a_table belongs
        // to wall A although a node of that name is placed on B.
        room.addRows({{"b_desk", "NOT_OPEN", "B", "Win"},
                                            {"b_table", "NOT_AVAILABLE", "B", "Get"},
                                            {"b_clock", "NOT_OPEN", "B", "Gimmick"},
                                            {"b_sea", "NOT_OPEN", "B", "Use"},
                                            {"b_floor", "NOT_OPEN", "B", "SwitchScreen"},
                                            {"b_odd", "NOT_OPEN", "B", "win"},
                                            {"b_lamp", "NOT_OPEN", "B", "Win"},
                                            {"b_key", "NOT_AVAILABLE", "B", "Get"},
                                            {"a_table", "NOT_OPEN", "A", "Win"},
                      {"f_box", "NOT_OPEN", "F", "Gimmick"}});
        engine::Node* b = room.walls['B'];
        for (auto name : {"b_desk", "b_table", "b_clock", "b_sea", "b_floor", "b_odd", "b_picture", "a_table"})
            room.tree().create_node(name, b);
        room.tree().create_node("art", child(b, "b_desk"));
        room.tree().create_node("f_box", room.walls['F']);
        room.window('B', "w_b_desk", {"b_key", "a_table", "lid"});
        room.window('B', "w_b_lamp_open", {"b_key"});
        room.window('B', "w_b_clock");
        room.window('F', "w_f_box");
        room.icon("b_table");
        room.icon("b_key");
        room.build("ABF");
        room.frames(1);
        // The pager starts on wall A, while these tests press objects on B. The window stack has
        // to be told, since it opens windows of its current screen.
        room.upwin->setCurrentScreen("B");
        journal().clear();
        logs.clear();
    }
    ABCDEFG& wallB() { return *room.wallBehaviours['B']; }
    Room room{"walls"};
    engine::LogCapture logs;
};

TEST_F(WallTest, TriggersGoOnObjectsNamedAfterTheWallsOwnRows) {
    engine::Node* b = room.walls['B'];
    for (auto name : {"b_desk", "b_table", "b_clock", "b_sea", "b_floor"}) EXPECT_EQ(Room::triggers(child(b, name)), 1u) << name;
    EXPECT_EQ(Room::triggers(child(b, "b_picture")), 0u);
    EXPECT_EQ(Room::triggers(child(b, "a_table")), 0u);  // a row of another wall
    // The same rule holds inside a window: a_table has a row, but for wall A, and lid has none, so
    // neither gets a trigger.
    engine::Node* desk = child(room.containers['B'], "w_b_desk");
    EXPECT_EQ(Room::triggers(child(desk, "b_key")), 1u);
    EXPECT_EQ(Room::triggers(child(desk, "a_table")), 0u);
    EXPECT_EQ(Room::triggers(child(desk, "lid")), 0u);
    // A window that exists only in its opened variant is wired too.
    EXPECT_EQ(Room::triggers(child(child(room.containers['B'], "w_b_lamp_open"), "b_key")), 1u);
    EXPECT_TRUE(wallB().isCompleteStart);
}

TEST(WallWalk, MissingWindowVariantsAreLoggedOncePerSuffix) {
    Room room{"walls-log"};
    room.addRow({"b_lamp", "NOT_OPEN", "B", "Win"});
    room.addRow({"b_sea", "NOT_OPEN", "B", "Win"});
    room.window('B', "w_b_lamp_open");
    room.build("B");
    engine::LogCapture logs;
    room.frames(1);
    // A "Win" row is looked up under three window names, and a miss is logged with the plain one.
    // b_lamp has its _open window, so two of three lookups fail; b_sea has no window, so three do.
    EXPECT_EQ(logs.count("「w_b_lamp」というオブジェクトは存在しませんでした。スルーします。"), 2u);
    EXPECT_EQ(logs.count("「w_b_sea」というオブジェクトは存在しませんでした。スルーします。"), 3u);
}

TEST_F(WallTest, WinPushesTheWindowOfTheTappedObject) {
    Room::press(child(room.walls['B'], "b_desk"));
    EXPECT_EQ(room.upwin->LIFO, (std::vector<std::string>{"w_b_desk"}));
    EXPECT_EQ(names(room.show), (std::vector<std::string>{"w_b_desk"}));
    EXPECT_TRUE(logs.contains("B/action: （通常）オブジェクトがタップされました。オブジェクト名「b_desk」"));
    EXPECT_TRUE(logs.contains("B/action: （通常）オブジェクト名「b_desk」のaction_dataは「Win」です。"));
}

TEST_F(WallTest, ARealTapReachesTheTriggerThroughTheHitTest) {
    engine::Node* desk = child(room.walls['B'], "b_desk");
    // The hit test needs a graphic to find. Room::press, used by the other tests, goes to the
    // trigger directly and works without one.
    desk->add_component<engine::Image>();
    engine::Input::instance().tap(*desk);
    room.frames(2);
    EXPECT_EQ(room.upwin->LIFO, (std::vector<std::string>{"w_b_desk"}));
}

TEST_F(WallTest, GetTakesTheItemAndTheLastDeleteObjectsPropertyWins) {
    engine::Node* table = child(room.walls['B'], "b_table");
    engine::Weak<engine::Node> first = room.tree().create_node("first_copy");
    engine::Weak<engine::Node> second = room.tree().create_node("second_copy");
    // Three components offer a list of objects to delete, and they are read in the order they were
    // attached. The last names second, so first survives although two earlier ones name it. The
    // weak pointers turn false once their node is destroyed.
    table->add_component<Deleter>()->list = {first};
    table->add_component<DeleteField>()->DeleteObjects = {first};
    table->add_component<Deleter>()->list = {second};
    Room::press(table);
    room.frames(1);
    EXPECT_TRUE(first);
    EXPECT_FALSE(second);
    EXPECT_EQ(names(room.slots[0]), (std::vector<std::string>{"b_table"}));
    EXPECT_EQ(room.items->ItemFocusObj.get(), room.slots[0]->child(0));
    EXPECT_EQ(room.stat("b_table"), "AVAILABLE");
}

TEST_F(WallTest, APropertyWithoutAListMakesTheDeleteListNone) {
    engine::Node* table = child(room.walls['B'], "b_table");
    engine::Weak<engine::Node> copy = room.tree().create_node("copy");
    table->add_component<Deleter>()->list = {copy};
    // The later component wins even though it has nothing to offer: the earlier list is dropped,
    // copy survives, and the item is still taken.
    table->add_component<Deleter>()->none = true;
    Room::press(table);
    room.frames(1);
    EXPECT_TRUE(copy);
    EXPECT_EQ(room.stat("b_table"), "AVAILABLE");
}

TEST_F(WallTest, GetInsideAWindowIsDispatchedByTheWall) {
    room.upwin->push("b_desk", "w_");
    Room::press(child(child(room.show, "w_b_desk"), "b_key"));
    EXPECT_EQ(names(room.slots[0]), (std::vector<std::string>{"b_key"}));
}

TEST_F(WallTest, UseOnlyLogs) {
    Room::press(child(room.walls['B'], "b_sea"));
    EXPECT_TRUE(logs.contains("B/action: （通常）アイテムユーズ"));
    EXPECT_TRUE(room.upwin->LIFO.empty());
}

TEST_F(WallTest, GimmickCallsTheMethodOfTheComponentNamedLikeTheObject) {
    engine::Node* clock = child(room.walls['B'], "b_clock");
    Room::press(clock);
    EXPECT_TRUE(logs.contains(
        engine::LogLevel::Warning, "B/action: （例外）objectname=b_clockと一致したComponentがアタッチされていません。"));
    EXPECT_TRUE(room.upwin->LIFO.empty());

    // Added long after the start and still found, so the component is looked up at the tap.
    // w_b_clock exists in the container, so the empty stack below is wall B's choice and not a
    // missing window.
    clock->add_component<GimmickClock>();
    Room::press(clock);
    EXPECT_EQ(journal(), (std::vector<std::string>{"b_clock.Gimmick"}));
    EXPECT_TRUE(room.upwin->LIFO.empty());  // walls B to D open no window for it
}

TEST_F(WallTest, GimmickOnWallFAlsoOpensTheWindow) {
    room.upwin->setCurrentScreen("F");
    // f_box has no matching component either. On wall F the warning does not end the tap, and the
    // window opens all the same.
    Room::press(child(room.walls['F'], "f_box"));
    EXPECT_TRUE(logs.contains("F/action: （例外）objectname=f_boxと一致したComponentがアタッチされていません。"));
    EXPECT_EQ(room.upwin->LIFO, (std::vector<std::string>{"w_f_box"}));
}

TEST_F(WallTest, SwitchScreenExchangesTheSetsAndLogsThemAround) {
    Room::press(child(room.walls['B'], "b_floor"));
    EXPECT_EQ(names(room.content), (std::vector<std::string>{"E", "F", "G"}));
    EXPECT_TRUE(logs.contains("B/action: （通常）スクリーンの切り替え"));
    EXPECT_EQ(logs.count("切り替え前"), 2u);
    EXPECT_EQ(logs.count("切り替え後"), 2u);
}

TEST_F(WallTest, TapsThatFindNoRowOrNoVerbAreDropped) {
    engine::Node* desk = child(room.walls['B'], "b_desk");
    struct Case {
        std::string what;
        std::function<void()> tap;
    };
    // The row is looked up by the name of the graphic that was hit, as it reads at that moment. A
    // hit on "art" inside the desk finds no row, and neither does the desk while it is called
    // b_desk_close; its name is put back for later presses.
    const std::vector<Case> cases = {
        {"child graphic", [&] { Room::press(desk, child(desk, "art")); }},
        {"renamed object",
         [&] {
             desk->set_name("b_desk_close");
             Room::press(desk);
             desk->set_name("b_desk");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        logs.clear();
        c.tap();
        EXPECT_EQ(logs.count("タッチされたオブジェクトはDBの中に存在しませんでした。"), 1u);
        EXPECT_TRUE(room.upwin->LIFO.empty());
    }
    // A verb that differs only in letter case does nothing and says nothing more.
    logs.clear();
    Room::press(child(room.walls['B'], "b_odd"));
    // The two lines are the usual ones for the tapped name and its verb. "win" is not "Win", so no
    // branch runs after them.
    EXPECT_EQ(logs.lines().size(), 2u);
    EXPECT_TRUE(room.upwin->LIFO.empty());
}

TEST_F(WallTest, APressWithoutPointerDataIsAnError) {
    wallB().action(nullptr);
    EXPECT_EQ(logs.count_at_least(engine::LogLevel::Error), 1u);
}

// The state hand-over of wall B's windows.
TEST(WallHandOver, InitReachesEveryMatchingBehaviourInWindowsNeverShown) {
    Room room{"walls-init"};
    room.addRow({"b_desk", "NOT_OPEN", "B", "Win"});
    room.addRow({"b_sea", "OPEN", "B", "Win"});
    room.addRow({"b_table", "USED", "B", "Get"});
    room.addRow({"a_table", "OPEN", "A", "Win"});
    engine::Node* desk = room.window('B', "w_b_desk", {"b_table", "a_table"});
    desk->add_component<NoArgInit>();
    desk->add_component<Probe>();
    child(desk, "b_table")->add_component<Probe>();
    child(desk, "a_table")->add_component<Probe>();
    room.window('B', "b_seaw_")->add_component<Probe>();  // "w_" after other characters
    room.window('B', "W_b_sea")->add_component<Probe>();  // the match is case-sensitive
    room.build("B");
    engine::LogCapture logs;
    room.frames(1);
    // A name is matched to its row by taking out "w_" wherever it stands: b_seaw_ becomes b_sea
    // and receives OPEN, while W_b_sea stays as it is and finds nothing. a_table is skipped as a
    // row of wall A. The outer window comes before its child. NoArgInit cannot take the state,
    // which is logged, and the walk still goes on to the Probe on the same node.
    EXPECT_EQ(journal(), (std::vector<std::string>{"w_b_desk.Init(NOT_OPEN)", "b_table.Init(USED)", "b_seaw_.Init(OPEN)"}));
    EXPECT_TRUE(logs.contains("ABCDEFG/recursion: （例外）「w_b_desk」Initを実行できませんでした。"));
    EXPECT_TRUE(room.wallBehaviours['B']->isCompleteStart);
}

TEST(WallHandOver, TheCompletionCallbackRunsAtTheEndOfTheStart) {
    Room room{"walls-complete"};
    room.build("B");
    ABCDEFG* b = room.wallBehaviours['B'];
    // Begins as true so that the false expected below can only have been written by the callback.
    // It shows that isCompleteStart is set after the callback returns, so code inside it must not
    // wait for that flag.
    bool sawStarted = true;
    int calls = 0;
    b->onCompleteStart = [&] {
        ++calls;
        sawStarted = b->isCompleteStart;
    };
    engine::LogCapture logs;
    room.frames(2);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(sawStarted);
    EXPECT_TRUE(b->isCompleteStart);
    // No rows: the walks log their guard lines and the start still completes.
    EXPECT_TRUE(logs.contains("「sourceStore」のデーターが取得できていない可能性があります。"));
}

// Wall A: the window box's redirect, its state log and its "Use".
class WallATest : public ::testing::Test {
protected:
    void SetUp() override {
        room.addRow({"a_window_input_box", "NOT_OPEN", "A", "Win"});
        room.addRow({"a_window", "NOT_OPEN", "A", "Win"});
        room.addRow({"a_table", "USED", "A", "Use"});
        room.tree().create_node("a_window_input_box", room.walls['A']);
        room.tree().create_node("a_table", room.walls['A']);
        room.window('A', "w_a_window_input_box");
        room.window('A', "w_a_window");
        room.build("A");
        room.frames(1);
        room.upwin->setCurrentScreen("A");
    }
    int standIns() {
        int n = 0;
        room.tree().walk([&](engine::Node& node) { n += node.name() == "a_window"; }, false);
        return n;
    }
    Room room{"wall-a"};
};

// Needs a room of its own, because the lines are written in the first frame and WallATest has run
// that frame before a test can capture it.
TEST(WallAStart, StartLogsTheStateOfEveryTriggeredObject) {
    Room fresh{"wall-a-log"};
    fresh.addRow({"a_table", "USED", "A", "Use"});
    fresh.tree().create_node("a_table", fresh.walls['A']);
    fresh.build("A");
    engine::LogCapture logs;
    fresh.frames(1);
    EXPECT_TRUE(logs.contains("A/Start: （通常）「a_table」の今の状態は「USED」です。"));
    EXPECT_TRUE(logs.contains("A/Start: （通常）登録されていないstatです。"));
}

TEST_F(WallATest, TheOpenedWindowBoxIsDispatchedByTheWindowRow) {
    engine::Node* box = child(room.walls['A'], "a_window_input_box");
    Room::press(box);
    EXPECT_EQ(room.upwin->LIFO, (std::vector<std::string>{"w_a_window_input_box"}));
    // Empties the stack, so the single entry expected after the second press belongs to that
    // press.
    room.upwin->pop();

    room.query->UpdObjectData("a_window_input_box", "OPEN");  // the loaded row still reads NOT_OPEN
    engine::LogCapture logs;
    Room::press(box);
    EXPECT_EQ(room.upwin->LIFO, (std::vector<std::string>{"w_a_window"}));
    EXPECT_TRUE(logs.contains("A/actionTask: （通常）オブジェクトがタップされました。オブジェクト名「a_window」"));
    // The stand-in object lives for the tap only.
    room.frames(1);
    EXPECT_EQ(standIns(), 0);
}

TEST_F(WallATest, UseLooksAtTheSelectedItem) {
    engine::LogCapture logs;
    engine::Node* table = child(room.walls['A'], "a_table");
    Room::press(table);
    EXPECT_TRUE(logs.contains("A/actionTask: （通常）アイテムがフォーカスされていません。"));
    // The focus is set directly, without picking anything up. That is enough to pass the first
    // check; the lookup then fails on the name of the tapped object, a_table, and not on the item.
    room.items->ItemFocusObj = room.tree().create_node("item_cork");
    Room::press(table);
    EXPECT_TRUE(logs.contains("A/actionTask: （例外・通常）Dict「itemUseStore」の中に、「a_table」キーは存在しませんでした。"));
}

TEST(WallE, TheExitButtonExchangesTheSetsAndItsArrowPulses) {
    Room room{"wall-e"};
    engine::Node* exit = room.tree().create_node("exit", room.walls['E']);
    exit->add_component<engine::Button>();
    engine::Node* arrow = room.tree().create_node("arrow", exit);
    room.build("E");
    room.frames(1);
    exit->get_component<engine::Button>()->click();
    EXPECT_EQ(names(room.content), (std::vector<std::string>{"E", "F", "G"}));
    room.frames(30);
    const double t = room.eng->time().time();
    // The scale follows game time as 1 + 0.15 cos(3t), so it swings between 0.85 and 1.15 about
    // every 2.1 s. The time is read after the frames, so that it matches the last update.
    EXPECT_NEAR(arrow->rect().scale.x, 1 + 0.15 * std::cos(3 * t), 1e-4);
    EXPECT_EQ(arrow->rect().scale.x, arrow->rect().scale.y);
}

TEST(WallArrows, WallsFAndGKeepOneArrowEach) {
    Room room{"wall-fg"};
    room.build("FG");
    room.frames(1);
    // Called directly, without paging. F leaves the right arrow hidden and the left one shown, so
    // the checks after G prove that a wall sets both arrows and does not build on the previous
    // state.
    room.wallBehaviours['F']->OnShowScreen();
    EXPECT_TRUE(room.left->active_self());
    EXPECT_FALSE(room.right->active_self());
    room.wallBehaviours['G']->OnShowScreen();
    EXPECT_FALSE(room.left->active_self());
    EXPECT_TRUE(room.right->active_self());
}

}  // namespace
