/*
 * Checks nine code boxes that share the base w_input_box_common: what they write into their entry,
 * what success changes, and what a load restores. Success is reached by tapping in a code or by
 * calling the success method by name, while a load goes through Init with the saved state. The
 * closed views in Delobjctes and the view in w_open are assigned before either path runs, and
 * their names tell afterwards which view is in place. Three boxes use entry components of their
 * own, and two fixtures add the surroundings that the switch panel and the fish need.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/injector.h"
#include "engine/ui/image.h"
#include "engine/ui/world_rect.h"
#include "room/codeboxes/code_box_steps.h"
#include "room/codeboxes/f_lightup_obj.h"
#include "room/codeboxes/w_b_desk_input_box.h"
#include "room/codeboxes/w_d_fish_object_input_box.h"
#include "room/codeboxes/w_e_keycase_input_box.h"
#include "room/codeboxes/w_e_table_receipts_input_box.h"
#include "room/codeboxes/w_e_wall_strage_input_box.h"
#include "room/codeboxes/w_e_wine_cellar_input_box.h"
#include "room/codeboxes/w_f_swich_input_box.h"
#include "room/codeboxes/w_f_wall_switch_input_box.h"
#include "room/codeboxes/w_g_reheater_input_box.h"
#include "room/codeentry/input_box_fish.h"
#include "room/codeentry/input_box_keycase.h"
#include "room/codeentry/input_box_reheater.h"
#include "tests/room/room_fixture.h"

namespace {

using room_test::Room;
using Conditions = InputBox::Conditions;

bool contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

void setStat(Room& room, const std::string& key, const std::string& stat) {
    room.database->execute("UPDATE ObjectDataSource SET stat = ? WHERE name = ?", stat, key);
}

// Runs the success step at once, without an entry, a precondition check or the one-second delay.
// The method is found by its registered name, so the string has to match the registration.
void succeed(engine::Component& box) { engine::TypeRegistry::instance().call(box, "_Inputbox_success"); }

// Every row the nine boxes read or write, as seeded.
void seed(Room& room) {
    room.database->execute("BEGIN");
    for (const char* box : {"b_desk_input_box", "d_fish_object_input_box", "e_keycase_input_box",
                            "e_table_receipts_input_box", "e_wall_strage_input_box", "e_wine_cellar_input_box",
                            "f_swich_input_box", "f_wall_switch_input_box", "g_reheater_input_box"})
        room.row(box, "NOT_OPEN");
    for (const char* item : {"item_telescope", "item_scale_parts_1", "item_scale_parts_2", "item_iron_plate2",
                             "item_reheater_memo", "item_keycase", "item_airplane_key", "item_cork"})
        room.row(item, "NOT_AVAILABLE", "AVAILABLE");
    // The start states count: the screw is in, and the bathtub and the window are in the states
    // that do not satisfy the wall safe.
    room.row("d_fish_object_screw", "attach", "detach");
    room.row("g_bathtub", "g_bathtub_1", "g_bathtub_2");
    room.row("g_window", "g_blind_1", "g_blind_2");
    room.database->execute("COMMIT");
}

class CommonCodeBoxesTest : public ::testing::Test {
protected:
    // Runs before the test body, so boxes made there find their rows. A fixture derived from this
    // one has to call it before it builds a box.
    void SetUp() override { seed(room); }

    // A code box of type Box on window `name` whose entry component is Entry.
    template <class Box, class Entry = InputBox>
    Box* box(char wall, const std::string& name, int inputs) {
        return room.codeBox<Box, Entry>(wall, name, inputs);
    }

    Room room;
};

TEST_F(CommonCodeBoxesTest, EachBoxFillsInItsEntryAndPreconditions) {
    struct Case {
        const char* box;
        std::function<engine::Component*(Room&)> make;
        std::array<int, 9> answer;
        std::vector<std::string> symbols;
        Conditions conditions;
    };
    // The letter switch has eight symbols in this fixed order, and its answer counts into them
    // from 0: {1, 5, 0, 7} picks b, o, a, t. Inserting a letter would shift the later indexes and
    // change the solution.
    auto letters = [] {
        std::vector<std::string> keys;
        for (const char* l : {"a", "b", "e", "j", "l", "o", "r", "t"}) keys.push_back(std::string("up_st_13_btn_") + l);
        return keys;
    };
    // The final 2 passed to numberedKeys pads the number to two digits, as in up_st_11_btn_a_01.
    // Answers count from 0 while these keys may start at 1, so the desk's {2, 0, 4, 1} means the
    // keys ending in 03, 01, 05 and 02. The three boxes with their own entry component list no
    // symbols, and their sprite slots must stay empty.
    const Case cases[] = {
        {"desk",
         [](Room& r) { return r.codeBox<w_b_desk_input_box>('B', "w_b_desk_input_box", 4); },
         {2, 0, 4, 1},
         code_box::numberedKeys("up_st_07_btn_", 1, 5, 2),
         {{"item_telescope", "USED"}}},
        {"fish",
         [](Room& r) {
             return r.codeBox<w_d_fish_object_input_box, InputBoxFish>('D', "w_d_fish_object_input_box", 3);
         },
         {2, 1, 3},
         {},
         {{"item_scale_parts_1", "USED"}, {"item_scale_parts_2", "USED"}}},
        {"key case",
         [](Room& r) { return r.codeBox<w_e_keycase_input_box, InputBoxKeycase>('E', "w_e_keycase_input_box", 3); },
         {1, 2, 0},
         {},
         {{"none", ""}}},
        {"receipts",
         [](Room& r) { return r.codeBox<w_e_table_receipts_input_box>('E', "w_e_table_receipts_input_box", 4); },
         {3, 0, 5, 1},
         code_box::numberedKeys("up_st_12_btn_", 1, 6, 2),
         {{"none", ""}}},
        {"wall safe",
         [](Room& r) { return r.codeBox<w_e_wall_strage_input_box>('E', "w_e_wall_strage_input_box", 5); },
         {4, 1, 6, 0, 3},
         code_box::numberedKeys("mark_st_14_", 0, 7, 2),
         {{"g_bathtub", "g_bathtub_2"}, {"f_swich_input_box", "OPEN"}, {"g_window", "g_blind_2"}}},
        {"wine cellar",
         [](Room& r) { return r.codeBox<w_e_wine_cellar_input_box>('E', "w_e_wine_cellar_input_box", 4); },
         {1, 9, 5, 2},
         code_box::numberedKeys("up_st_04_no_", 0, 10),
         {{"item_iron_plate2", "AVAILABLE"}}},
        {"switch panel",
         [](Room& r) { return r.codeBox<w_f_swich_input_box>('F', "w_f_swich_input_box", 8); },
         {0, 2, 1, 0, 3, 5, 4, 1},
         code_box::numberedKeys("up_st_11_btn_a_", 1, 6, 2),
         {{"none", ""}}},
        {"letter switch",
         [](Room& r) { return r.codeBox<w_f_wall_switch_input_box>('F', "w_f_wall_switch_input_box", 4); },
         {1, 5, 0, 7},
         letters(),
         {{"none", ""}}},
        {"reheater",
         [](Room& r) { return r.codeBox<w_g_reheater_input_box, InputBoxReheater>('G', "w_g_reheater_input_box", 4); },
         {1, 3, 0, 2},
         {},
         {{"item_reheater_memo", "AVAILABLE"}}},
    };
    engine::LogCapture log;
    std::vector<engine::Component*> made;
    for (const Case& c : cases) {
        made.push_back(c.make(room));
        // Set after the box is made but before the first frames, so a box that put in its own
        // click sound while starting up would be caught by the comparison below.
        made.back()->node().get_component<InputBox>()->se_type = InputBox::SE_TYPE::TETU;  // as set in the scene
    }
    room.frames(2);
    for (size_t i = 0; i < made.size(); ++i) {
        const Case& c = cases[i];
        // The cast is unchecked and relies on each box in the table deriving from
        // w_input_box_common. A box with another base must not be added here.
        auto& box = static_cast<w_input_box_common&>(*made[i]);
        const InputBox& input = *box.node().get_component<InputBox>();
        EXPECT_EQ(input.answers, c.answer) << c.box;
        EXPECT_EQ(box.conditions, c.conditions) << c.box;
        EXPECT_EQ(input.se_type, InputBox::SE_TYPE::TETU) << c.box << ": the click sound stays the scene's";
        // A box whose first condition is "none" counts as cleared from the start. The others must
        // not, because the seeded rows do not meet their conditions.
        EXPECT_EQ(input.isClearconditions, c.conditions.front().first == "none") << c.box;
        for (size_t k = 0; k < InputBox::SymbolCount; ++k) {
            const auto& sprite = input.AddressSprites[k];
            if (k < c.symbols.size()) {
                // Stops the test on a missing sprite, since the next check dereferences it.
                ASSERT_TRUE(sprite) << c.box << " symbol " << k;
                EXPECT_EQ(sprite->key, c.symbols[k]) << c.box;
            } else {
                EXPECT_FALSE(sprite) << c.box << " symbol " << k;
            }
        }
    }
    std::string errors;
    // Errors that mention DenyScreen are left out: the fish box is made here without that node,
    // which FishObjectTest binds by name. Other errors still fail the test.
    for (auto& line : log.lines())
        if (line.level >= engine::LogLevel::Error && line.text.find("DenyScreen") == std::string::npos)
            errors += line.text + "\n";
    EXPECT_EQ(errors, "") << "every symbol key exists in the sprite store";
}

// The boxes that swap their window for the opened view: live and on load the
// same names come out, and a state other than "OPEN" changes nothing.
TEST(CommonCodeBoxes, OpenedViewsTakeTheWindowNameLiveAndOnLoad) {
    // One row of expectations serves both paths. The last two fields matter to the live path: row
    // is the database key that must turn "OPEN", and effect is the sound that must play.
    struct Case {
        const char* box;
        std::function<w_input_box_common*(Room&)> make;
        std::string closedName;  // the listed view ("" = the code window itself)
        std::string openedName;
        std::string closedAfter;
        bool closedDestroyed;
        const char* row;
        const char* effect;
    };
    // An empty closedName makes the code window itself the view that steps aside, as for the
    // letter switch and the reheater. In those rows the opened view takes the code window's own
    // name. Destruction is a separate matter from renaming: the desk and the reheater lose the old
    // view, the other four keep it under the "_close" name.
    const Case cases[] = {
        {"desk", [](Room& r) { return r.codeBox<w_b_desk_input_box>('B', "w_b_desk_input_box", 4); }, "w_b_desk",
         "w_b_desk", "w_b_desk_close", true, "b_desk_input_box", "hako_open"},
        {"receipts",
         [](Room& r) { return r.codeBox<w_e_table_receipts_input_box>('E', "w_e_table_receipts_input_box", 4); },
         "w_e_table_receipts", "w_e_table_receipts", "w_e_table_receipts_close", false, "e_table_receipts_input_box",
         "hako_open"},
        {"wall safe", [](Room& r) { return r.codeBox<w_e_wall_strage_input_box>('E', "w_e_wall_strage_input_box", 5); },
         "w_e_wall_strage", "w_e_wall_strage", "w_e_wall_strage_close", false, "e_wall_strage_input_box", "kinko_open"},
        {"wine cellar",
         [](Room& r) { return r.codeBox<w_e_wine_cellar_input_box>('E', "w_e_wine_cellar_input_box", 4); },
         "w_e_wine_cellar", "w_e_wine_cellar", "w_e_wine_cellar_close", false, "e_wine_cellar_input_box", "woodlock"},
        {"letter switch",
         [](Room& r) { return r.codeBox<w_f_wall_switch_input_box>('F', "w_f_wall_switch_input_box", 4); }, "",
         "w_f_wall_switch_input_box", "w_f_wall_switch_input_box_close", false, "f_wall_switch_input_box", "hako_open"},
        {"reheater",
         [](Room& r) { return r.codeBox<w_g_reheater_input_box, InputBoxReheater>('G', "w_g_reheater_input_box", 4); },
         "", "w_g_reheater_input_box", "w_g_reheater_input_box_close", true, "g_reheater_input_box", "hako_open2"},
    };
    for (bool live : {true, false}) {
        for (const Case& c : cases) {
            const std::string label = std::string(c.box) + (live ? " live" : " on load");
            // Six boxes on two paths give twelve runs, each with a new Room. Names changed by one
            // run can therefore not satisfy the next, which is also why this is a plain TEST
            // without the fixture.
            Room room;
            seed(room);
            w_input_box_common* box = c.make(room);
            engine::Node* closed = c.closedName.empty() ? &box->node() : room.window('E', c.closedName);
            // The opened view starts under a name with a suffix, so the later check on openedName
            // can succeed only if the box renamed it.
            engine::Node* opened = room.window('E', c.openedName + "_open_view");
            box->Delobjctes = {closed};
            box->w_open = opened;
            engine::Weak<engine::Node> closedView = closed;
            // Being ready beforehand lets Init act within the call; otherwise the on-load runs
            // would have to wait for a retry.
            room.ready();
            room.frames(1);
            if (live) {
                succeed(*box);
                EXPECT_EQ(room.stat(c.row), "OPEN") << label;
                EXPECT_EQ(room.openSteps(c.row), 0) << label;
                EXPECT_TRUE(contains(Room::effects(), c.effect)) << label;
            } else {
                // "NOT_OPEN" goes first, while the views are still untouched, so a wrong swap is
                // visible before the real restore hides it.
                box->Init(std::string("NOT_OPEN"));
                EXPECT_EQ(opened->name(), c.openedName + "_open_view") << label << ": not open, no swap";
                box->Init(std::string("OPEN"));
                EXPECT_EQ(room.stat(c.row), "NOT_OPEN") << label << ": a restore writes nothing";
            }
            EXPECT_EQ(opened->name(), c.openedName) << label;
            // The old view may already be gone, and then its raw pointer must not be read. Where
            // it still exists, even if marked for destruction, it must carry the new name.
            if (closedView) {
                EXPECT_EQ(closed->name(), c.closedAfter) << label;
            }
            room.frames(1);
            // The frame before this completes pending destruction. For the desk closedDestroyed is
            // true, so the handle must be empty; for the receipts it is false, so the node must
            // still be there.
            EXPECT_EQ(static_cast<bool>(closedView), !c.closedDestroyed) << label;
        }
    }
}

TEST_F(CommonCodeBoxesTest, TheWallSafeNamesTheFirstUnmetPreconditionAndReadsNoFurther) {
    // Meets the first and third preconditions and leaves the second, f_swich_input_box, at its
    // seeded "NOT_OPEN". The check goes through them in order and must stop at the second.
    setStat(room, "g_bathtub", "g_bathtub_2");
    setStat(room, "g_window", "g_blind_2");
    // Starts before the box is made, because the preconditions are first evaluated during set-up.
    engine::LogCapture log;
    auto* safe = box<w_e_wall_strage_input_box>('E', "w_e_wall_strage_input_box", 5);
    room.frames(2);
    Room::enter(&safe->node(), {4, 1, 6, 0, 3});
    room.seconds(1.5);
    EXPECT_TRUE(log.contains("クリア条件を満たしていません === f_swich_input_box === NOT_OPEN"));
    EXPECT_FALSE(log.contains("=== g_window"));
    EXPECT_EQ(room.stat("e_wall_strage_input_box"), "NOT_OPEN");
}

TEST_F(CommonCodeBoxesTest, TheWineCellarUsesUpThePlateItIsReadThrough) {
    // The precondition wants the plate "AVAILABLE", and the success turns it to "USED". The row is
    // set before the box is made, so that the check at set-up finds it met.
    setStat(room, "item_iron_plate2", "AVAILABLE");
    engine::Node* plate = room.carry("item_iron_plate2", 4);
    engine::Weak<engine::Node> icon = plate;
    engine::Node* closed = room.window('E', "w_e_wine_cellar");
    engine::Node* opened = room.window('E', "w_e_wine_cellar_open");
    auto* cellar = box<w_e_wine_cellar_input_box>('E', "w_e_wine_cellar_input_box", 4);
    cellar->Delobjctes = {closed};
    cellar->w_open = opened;
    room.frames(2);
    Room::enter(&cellar->node(), {1, 9, 5, 2});
    room.seconds(1.1);
    EXPECT_EQ(room.stat("e_wine_cellar_input_box"), "OPEN");
    EXPECT_EQ(room.stat("item_iron_plate2"), "USED");
    EXPECT_EQ(room.slots[4]->child_count(), 0u);
    EXPECT_EQ(opened->name(), "w_e_wine_cellar");
    room.frames(1);
    EXPECT_FALSE(icon);
}

TEST_F(CommonCodeBoxesTest, TheReheaterUsesUpItsMemo) {
    setStat(room, "item_reheater_memo", "AVAILABLE");
    engine::Node* memo = room.carry("item_reheater_memo", 2);
    engine::Weak<engine::Node> icon = memo;
    auto* panel = box<w_g_reheater_input_box, InputBoxReheater>('G', "w_g_reheater_input_box", 4);
    panel->Delobjctes = {&panel->node()};
    panel->w_open = room.window('G', "w_g_reheater_input_box_open");
    room.frames(2);
    // This entry goes by the order of the taps. The answer {1, 3, 0, 2} gives each input its place
    // counted from 0: input1 is second, input2 fourth, input3 first and input4 third. That makes
    // the sequence 3, 1, 4, 2.
    for (int input : {3, 1, 4, 2}) Room::tap(panel->node().find_child("input" + std::to_string(input)));
    // The panel's own window is listed for deletion, so the panel pointer is not used again after
    // this wait.
    room.seconds(1.1);
    EXPECT_EQ(room.stat("g_reheater_input_box"), "OPEN");
    EXPECT_EQ(room.stat("item_reheater_memo"), "USED");
    room.frames(1);
    EXPECT_FALSE(icon);
}

// The key case hands out the airplane key only while the key case itself is
// the selected item; otherwise the box is open and a new correct entry, with
// the key case selected, still hands the key out.
TEST(CommonCodeBoxes, TheKeyCaseHandsOutTheKeyOnlyWithTheKeyCaseSelected) {
    for (const char* selected : {"nothing", "item_cork", "item_keycase"}) {
        // Each selection gets a new Room, since the success consumes the key case and moves the
        // key's icon for good.
        Room room;
        seed(room);
        setStat(room, "item_keycase", "AVAILABLE");
        engine::Node* keycase = room.carry("item_keycase", 0);
        engine::Node* cork = room.carry("item_cork", 1);
        engine::Node* airplaneKey = room.icon("item_airplane_key");
        engine::Weak<engine::Node> keycaseIcon = keycase;
        auto* box = room.codeBox<w_e_keycase_input_box, InputBoxKeycase>('E', "w_e_keycase_input_box", 3);
        room.frames(2);
        // The selection is written straight into ItemFocusObj, before the code is entered. With
        // "nothing" it stays as the Room set it up.
        const bool right = std::string(selected) == "item_keycase";
        if (right)
            room.items->ItemFocusObj = keycase;
        else if (std::string(selected) == "item_cork")
            room.items->ItemFocusObj = cork;

        Room::enter(&box->node(), {1, 2, 0});
        room.seconds(1.1);
        // The box's row turns "OPEN" whatever is selected. The key, the key case and the icon's
        // move out of the store depend on the selection.
        EXPECT_EQ(room.stat("e_keycase_input_box"), "OPEN") << selected;
        EXPECT_EQ(room.stat("item_airplane_key"), right ? "AVAILABLE" : "NOT_AVAILABLE") << selected;
        EXPECT_EQ(room.stat("item_keycase"), right ? "USED" : "AVAILABLE") << selected;
        EXPECT_EQ(airplaneKey->parent() != room.iconStore, right) << selected;
        if (!right) {
            // Selecting the key case is not enough by itself; the success has to run again. The
            // dial has three positions, so three taps bring it back to 1 and complete the code a
            // second time.
            room.items->ItemFocusObj = keycase;
            for (int i = 0; i < 3; ++i) Room::tap(box->node().find_child("input1"));  // 1 → 2 → 0 → 1
            room.seconds(1.1);
            EXPECT_EQ(room.stat("item_airplane_key"), "AVAILABLE") << selected << ": entered again, selected";
        }
        room.frames(1);
        // All three runs end alike: the key case's icon is gone and the airplane key has left the
        // store, either after the first entry or after the second.
        EXPECT_FALSE(keycaseIcon) << selected;
        EXPECT_NE(airplaneKey->parent(), room.iconStore) << selected;
    }
}

class SwitchPanelTest : public CommonCodeBoxesTest {
protected:
    void SetUp() override {
        CommonCodeBoxesTest::SetUp();
        darkObject = room.window('F', "w_f_wall_object");
        litObject = room.window('F', "w_f_wall_object_spotlight");
        panel = box<w_f_swich_input_box>('F', "w_f_swich_input_box", 8);
        panel->Delobjctes = {darkObject};
        panel->w_open = litObject;
        // The switch displays are gathered in the order of their numbers, because the solved
        // pattern is matched to this list by index. Swapping two of them would swap their symbols.
        for (int i = 1; i <= 8; ++i)
            panel->btndisps.emplace_back(
                panel->node().find_child("input_disp" + std::to_string(i))->get_component<engine::Image>());
        panel->btnsprites = code_box::numberedKeys("up_st_11_btn_a_", 1, 6, 2);
        cover = room.node("blocker", &panel->node());
        cover->set_active(false);
        panel->blocker = cover;
        dark = darkObject;

        engine::Node* wallF = nullptr;
        // Registers a node for each wall from A to G with the screens and remembers F, the parent
        // of the light.
        for (char wall : std::string("ABCDEFG")) {
            engine::Node* w = room.node(std::string(1, wall));
            room.screens->settings.push_back({w, std::string(1, wall), ""});
            if (wall == 'F') wallF = w;
        }
        lightNode = room.node("f_lightup_obj", wallF);
        lightNode->add_component<engine::Image>();
        // The node stays inactive while the light is added and injected, and is switched on
        // afterwards, so its first active frame finds the injected members in place.
        lightNode->set_active(false);
        light = lightNode->add_component<f_lightup_obj>();
        room.inject(*light);
        lightNode->set_active(true);
        room.ready();
        // Gives the light its first frames with the panel still shut, after which it has hidden
        // itself.
        room.frames(2);
    }

    engine::Node* darkObject = nullptr;
    engine::Node* litObject = nullptr;
    engine::Node* cover = nullptr;
    engine::Node* lightNode = nullptr;
    // A load destroys the dark view whereas a live success merely renames it, so the test of the
    // load needs this handle beside the raw pointer.
    engine::Weak<engine::Node> dark;
    w_f_swich_input_box* panel = nullptr;
    f_lightup_obj* light = nullptr;
};

TEST_F(SwitchPanelTest, ASolvedPanelLightsTheWallAndASecondCorrectEntryRunsTheSuccessAgain) {
    EXPECT_FALSE(lightNode->active_self()) << "the panel is shut: the light hides in its first frame";
    // The panel ignores a correct entry until it has been handed a state, so this call is what
    // makes the entry below count.
    panel->Init(std::string("NOT_OPEN"));
    Room::enter(&panel->node(), {0, 2, 1, 0, 3, 5, 4, 1});
    room.seconds(1.1);
    EXPECT_EQ(room.stat("f_swich_input_box"), "OPEN");
    EXPECT_EQ(litObject->name(), "w_f_wall_object");
    EXPECT_EQ(darkObject->name(), "w_f_wall_object_none");
    EXPECT_TRUE(contains(Room::effects(), "pura_btn"));
    EXPECT_TRUE(light->lit());
    room.frames(1);
    EXPECT_TRUE(lightNode->active_self()) << "woken by the panel";

    // The same entry again before the next load: the success runs again
    // (the handed-over state is still "NOT_OPEN") and only repeats itself.
    setStat(room, "f_swich_input_box", "NOT_OPEN");  // shows the second write
    // The dial has six symbols, so six taps run 1, 2, 3, 4, 5, 0, and the last one makes the whole
    // pattern correct again.
    for (int i = 0; i < 6; ++i) Room::tap(panel->node().find_child("input1"));  // round to the same symbol
    // Makes sure the second success is really on its way; without it the checks below could not
    // tell a second run from none.
    ASSERT_TRUE(panel->node().get_component<InputBox>()->successPending());
    room.seconds(1.1);
    EXPECT_EQ(room.stat("f_swich_input_box"), "OPEN");
    // The names must be the same as after the first run: repeating the swap may not add another
    // suffix or exchange the views.
    EXPECT_EQ(litObject->name(), "w_f_wall_object");
    EXPECT_EQ(darkObject->name(), "w_f_wall_object_none");
    EXPECT_TRUE(light->lit());
}

TEST_F(SwitchPanelTest, IgnoresACorrectEntryBeforeItsStateIsHandedOver) {
    // No Init has been called yet, so the success must write nothing even though it is invoked
    // directly.
    succeed(*panel);
    EXPECT_EQ(room.stat("f_swich_input_box"), "NOT_OPEN");
    panel->Init(std::string("OPEN"));
    room.frames(1);
    // Puts the row back by hand, so that a write by the second success would show. The state
    // handed over earlier, not the row, decides that the panel counts as solved.
    setStat(room, "f_swich_input_box", "NOT_OPEN");
    succeed(*panel);
    EXPECT_EQ(room.stat("f_swich_input_box"), "NOT_OPEN") << "handed \"OPEN\": already solved";
}

TEST_F(SwitchPanelTest, LoadedOpenTheSwitchesShowTheSolvedPatternUnderTheirCover) {
    setStat(room, "f_swich_input_box", "OPEN");
    panel->Init(std::string("OPEN"));
    // The answer {0, 2, 1, 0, 3, 5, 4, 1} turned into keys: the keys start at 01, so index 0 gives
    // 01, 2 gives 03 and 5 gives 06. If the answer changes, this list has to change with it.
    const std::vector<std::string> expected{"up_st_11_btn_a_01", "up_st_11_btn_a_03", "up_st_11_btn_a_02",
                                            "up_st_11_btn_a_01", "up_st_11_btn_a_04", "up_st_11_btn_a_06",
                                            "up_st_11_btn_a_05", "up_st_11_btn_a_02"};
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(panel->btndisps[i]->sprite, expected[i]) << i;
    EXPECT_TRUE(cover->active_self());
    EXPECT_EQ(litObject->name(), "w_f_wall_object");
    room.frames(1);
    EXPECT_FALSE(dark) << "the former view is gone";
}

TEST_F(SwitchPanelTest, TheLightBlinksWithTheCosineOfTwiceTheGameTime) {
    setStat(room, "f_swich_input_box", "OPEN");
    // Makes the light look at the row again, since changing the row directly does not tell it
    // anything.
    light->checkState();
    auto* image = lightNode->get_component<engine::Image>();
    // Forty steps of 0.1 seconds cover 4 seconds, more than one full period of about 3.14. The
    // negative half is cut to zero: at t = 1 the cosine of 2 is about -0.42, so the alpha is 0.
    // The node must stay active all the same, or the light could not come back.
    for (int i = 0; i < 40; ++i) {
        room.seconds(0.1);
        // The time is read from the engine and not worked out from i, because frames already ran
        // during set-up.
        const double t = room.eng->time().time();
        EXPECT_NEAR(image->alpha(), std::max(0.0, std::cos(2 * t)), 0.02) << "t = " << t;
        EXPECT_TRUE(lightNode->active_self());
    }
}

class FishObjectTest : public CommonCodeBoxesTest {
protected:
    void SetUp() override {
        CommonCodeBoxesTest::SetUp();
        // Both parts must be "USED" before the box is made, as these rows are its preconditions.
        setStat(room, "item_scale_parts_1", "USED");
        setStat(room, "item_scale_parts_2", "USED");
        deny = room.node("DenyScreen");
        deny->set_active(false);
        fish = room.window('D', "w_d_fish_object");
        screw = room.window('D', "w_d_fish_object_screw");
        engine::Node* win = room.codeWindow('D', "w_d_fish_object_input_box", 3);
        part = room.node("fish_parts3", win);
        // The inputs need an Image here, because the success locks them by turning off its
        // raycast_target.
        for (int i = 1; i <= 3; ++i) win->find_child("input" + std::to_string(i))->add_component<engine::Image>();
        // The window is built while inactive. Box, entry and injected nodes are all in place
        // before set_active(true) lets them start.
        win->set_active(false);
        box = win->add_component<w_d_fish_object_input_box>();
        auto* input = win->add_component<InputBoxFish>();
        // DenyScreen is bound by name in a separate injector and injected ahead of the room's own
        // bindings. Without it the box would have nothing to hold taps off with.
        engine::Injector injector;
        injector.bind("DenyScreen", engine::Value(deny));
        injector.inject(*box);
        room.inject(*box);
        room.inject(*input);
        win->set_active(true);
        box->Delobjctes = {win};
        box->w_open = screw;
        room.frames(2);
    }
    engine::Node* deny = nullptr;
    engine::Node* fish = nullptr;
    engine::Node* screw = nullptr;
    engine::Node* part = nullptr;
    w_d_fish_object_input_box* box = nullptr;
};

TEST_F(FishObjectTest, SolvedThePartsLockAndTapsAreHeldOffWhileThePartSlides) {
    // With both scale parts in, the fish's gimmick has given the code window
    // the fish window's name.
    fish->set_name("w_d_fish_object_attached");
    box->node().set_name("w_d_fish_object");
    // The slide is measured from this height, so the check does not depend on where the window is
    // laid out.
    const float startY = engine::world_position(*part).y;
    Room::enter(&box->node(), {2, 1, 3});
    // The success comes one second after the last tap, so at 1.05 seconds the slide has only just
    // begun. The later checks at 1.3 and 1.65 seconds fall during the slide and after its end.
    room.seconds(1.05);
    EXPECT_EQ(room.stat("d_fish_object_input_box"), "OPEN");
    for (int i = 1; i <= 3; ++i)
        EXPECT_FALSE(
            box->node().find_child("input" + std::to_string(i))->get_component<engine::Image>()->raycast_target);
    EXPECT_TRUE(deny->active_self()) << "taps are held off during the move";

    room.seconds(0.25);
    EXPECT_TRUE(deny->active_self());
    EXPECT_LT(engine::world_position(*part).y, startY);
    EXPECT_EQ(box->node().name(), "w_d_fish_object") << "no swap before the move ends";

    room.seconds(0.35);
    EXPECT_FALSE(deny->active_self());
    // The part ends 400 units below its start and is then hidden. The swap of names belongs to the
    // end of the slide too, so changing its duration means adjusting the waits above.
    EXPECT_NEAR(engine::world_position(*part).y, startY - 400, 0.5);
    EXPECT_FALSE(part->active_self());
    EXPECT_EQ(box->node().name(), "w_d_fish_object_close");
    EXPECT_EQ(screw->name(), "w_d_fish_object");
}

TEST_F(FishObjectTest, ABoxGoneDuringTheMoveLetsTapsThroughAgain) {
    succeed(*box);
    EXPECT_TRUE(deny->active_self());
    // Destroys the box in the middle of the slide. The blocking node lies outside this window and
    // would stay on, holding off taps for good, if the box did not release it on its way out.
    box->node().destroy();
    room.frames(2);
    EXPECT_FALSE(deny->active_self());
    // One second is longer than the slide, so a step still queued for its end would have run by
    // now and renamed the screw view.
    room.seconds(1);
    EXPECT_EQ(screw->name(), "w_d_fish_object_screw") << "nothing ran on the destroyed box";
}

TEST_F(FishObjectTest, WithoutTheLowerPartTheBoxIsOpenButKeepsItsWindow) {
    // The part is gone before the success, so there is nothing to slide. The row is still written,
    // but taps are not held off and the swap, which follows the slide, does not happen.
    part->destroy();
    room.frames(1);
    succeed(*box);
    EXPECT_EQ(room.stat("d_fish_object_input_box"), "OPEN");
    EXPECT_FALSE(deny->active_self());
    room.seconds(1);
    EXPECT_EQ(screw->name(), "w_d_fish_object_screw");
}

// On load: with the screw still in, the fish view steps aside and the screw
// view takes the fish window's name; with the screw out, the screw's own
// restore arranges the views.
TEST_F(FishObjectTest, RestoresTheScrewViewOnlyWhileTheScrewIsIn) {
    room.ready();
    box->Init(std::string("OPEN"));
    EXPECT_EQ(fish->name(), "w_d_fish_object_old1");
    EXPECT_EQ(screw->name(), "w_d_fish_object");

    // Puts the names back by hand, so that the second Init starts from the same views and differs
    // only in the screw's row.
    screw->set_name("w_d_fish_object_screw");
    fish->set_name("w_d_fish_object");
    setStat(room, "d_fish_object_screw", "detach");
    box->Init(std::string("OPEN"));
    EXPECT_EQ(fish->name(), "w_d_fish_object");
    EXPECT_EQ(screw->name(), "w_d_fish_object_screw");
}

TEST_F(CommonCodeBoxesTest, OperationsOnViewsDestroyedEarlierAreHarmless) {
    engine::Node* closed = room.window('B', "w_b_desk");
    engine::Node* opened = room.window('B', "w_b_desk_open");
    auto* desk = box<w_b_desk_input_box>('B', "w_b_desk_input_box", 4);
    desk->Delobjctes = {closed};
    desk->w_open = opened;
    // Both views are destroyed after they were assigned, and the frame below completes it, so the
    // box is left with references that lead nowhere.
    closed->destroy();
    opened->destroy();
    room.frames(1);
    room.ready();
    engine::LogCapture log;
    desk->Init(std::string("OPEN"));
    // Load and live success run one after the other on the missing views. The row must still
    // become "OPEN", which shows that the missing nodes do not cut the success short.
    succeed(*desk);
    EXPECT_EQ(room.stat("b_desk_input_box"), "OPEN");
    EXPECT_EQ(log.count_at_least(engine::LogLevel::Error), 0u);
}

}  // namespace
