/*
 * Drives seven code-entry boxes through a Room and checks what a solved code leaves behind. A test
 * builds windows and a box, assigns the nodes the box works on, and then takes one of two paths:
 * it taps in a code and lets a little over a second of room time pass, or it hands the box a saved
 * state through Init. Results are read from row states, node names, active flags, slots, sound
 * effects and the log. Preconditions are evaluated when a box is set up, so a row they depend on
 * has to change before the box is made, or the check has to run again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/reflect/type_registry.h"
#include "room/codeboxes/a_airplane_toys_input_box.h"
#include "room/codeboxes/code_box_steps.h"
#include "room/codeboxes/w_a_parasol_box_inputbox.h"
#include "room/codeboxes/w_c_bag_input_box.h"
#include "room/codeboxes/w_c_case_input_box.h"
#include "room/codeboxes/w_c_fish_born_input_box.h"
#include "room/codeboxes/w_c_note_pc_input_box.h"
#include "room/codeboxes/w_c_sun_grass_input_box.h"
#include "tests/room/room_fixture.h"

namespace {

using room_test::Room;
using room_test::WaitMessage;
using SE = InputBox::SE_TYPE;

bool contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// Every row the seven boxes read or write, as seeded.
void seed(Room& room) {
    // One transaction holds all the seed rows, so they become valid together at COMMIT. A test
    // that relies on a further box or item needs its row added here first, because setStat can
    // change existing rows but not create them.
    room.database->execute("BEGIN");
    for (const char* box :
         {"a_parasol_box_inputbox", "a_airplane_toys_input_box", "c_bag_input_box", "c_case_input_box",
          "c_fish_born_input_box", "c_note_pc_input_box", "c_sun_grass_input_box"})
        room.row(box, "NOT_OPEN");
    for (const char* item : {"item_fish_bait", "item_sungrass", "item_note_pc", "item_green_key", "item_sungrass_case",
                             "item_sungrass_open"})
        room.row(item, "NOT_AVAILABLE", "AVAILABLE");
    room.row("c_table", "box1", "box2_open");
    room.database->execute("COMMIT");
}

void setStat(Room& room, const std::string& key, const std::string& stat) {
    // The placeholders take the state first and the name second, the reverse of the parameter
    // order. An UPDATE that matches no row is not an SQL error, so a misspelt key passes silently
    // here and shows up later as an unexpected state.
    room.database->execute("UPDATE ObjectDataSource SET stat = ? WHERE name = ?", stat, key);
}

// What the table test compares, free of the concrete box type. The conditions are a copy, while
// input points at a component on the box's node and is good only as long as that node lives.
struct Made {
    InputBox* input;
    InputBox::Conditions conditions;
};

template <class Box>
Made make(Room& room, char wall, const std::string& window, int inputs) {
    Box* box = room.codeBox<Box>(wall, window, inputs);
    // Box is a template parameter, so the call on its node is a dependent expression. Without the
    // word template the compiler would read the angle bracket after get_component as less-than.
    return {box->node().template get_component<InputBox>(), box->conditions};
}

class CodeBoxesTest : public ::testing::Test {
protected:
    // GoogleTest creates a new fixture object for each test, so a test body begins with its own
    // Room, seeded just before.
    void SetUp() override { seed(room); }
    Room room;
};

TEST_F(CodeBoxesTest, EachBoxConfiguresItsEntryWhenTheEntryIsWired) {
    using Conditions = InputBox::Conditions;
    struct Case {
        const char* box;
        std::function<Made(Room&)> make;
        // Nine places, to match InputBox::answers; the unused ones are zero, so {4, 2, 5} compares
        // as 4, 2, 5 and six zeros. A value is an index into the symbols counted from 0: the 4 in
        // the airplane's row means up_st_06_moji_05.
        std::array<int, 9> answer;
        std::vector<std::string> symbols;
        SE click;
        Conditions conditions;
        bool clear;
    };
    // A condition pairs a row name with the state that row must have. The pair of "none" and an
    // empty state marks a box without preconditions and goes with clear = true. The other three
    // boxes start unmet, since seed leaves item_fish_bait and item_sungrass NOT_AVAILABLE and
    // c_note_pc_input_box NOT_OPEN.
    const Case cases[] = {
        {"W_a_parasol_box_inputbox",
         [](Room& r) { return make<W_a_parasol_box_inputbox>(r, 'A', "w_a_parasol_box_inputbox", 4); },
         {3, 8, 1, 6},
         code_box::numberedKeys("up_st_04_no_", 0, 10),
         SE::MOKUZAI,
         {{"item_fish_bait", "USED"}},
         false},
        {"a_airplane_toys_input_box",
         [](Room& r) { return make<a_airplane_toys_input_box>(r, 'A', "w_a_airplane_toys_input_box", 3); },
         {4, 2, 5},
         {"up_st_06_moji_01", "up_st_06_moji_02", "up_st_06_moji_03", "up_st_06_moji_04", "up_st_06_moji_05",
          "up_st_06_moji_06"},
         SE::PANEL,
         {{"item_sungrass", "USED"}},
         false},
        {"w_c_bag_input_box",
         [](Room& r) { return make<w_c_bag_input_box>(r, 'C', "w_c_bag_input_box", 3); },
         {5, 2, 9},
         code_box::numberedKeys("up_st_04_no_", 0, 10),
         SE::PANEL,
         {{"c_note_pc_input_box", "OPEN"}},
         false},
        {"w_c_case_input_box",
         [](Room& r) { return make<w_c_case_input_box>(r, 'C', "w_c_case_input_box", 4); },
         {2, 0, 5, 3},
         {"up_st_03_mark_1", "up_st_03_mark_2", "up_st_03_mark_3", "up_st_03_mark_4", "up_st_03_mark_5",
          "up_st_03_mark_6"},
         SE::PANEL,
         {{"none", ""}},
         true},
        {"w_c_fish_born_input_box",
         [](Room& r) { return make<w_c_fish_born_input_box>(r, 'C', "w_c_fish_born_input_box", 4); },
         {1, 3, 0, 2},
         {"up_st_10_light_1", "up_st_10_light_2", "up_st_10_light_3", "up_st_10_light_4"},
         SE::PANEL,
         {{"none", ""}},
         true},
        {"w_c_note_pc_input_box",
         [](Room& r) { return make<w_c_note_pc_input_box>(r, 'C', "w_c_note_pc_input_box", 4); },
         {0, 7, 2, 4},
         code_box::numberedKeys("up_st_04_no_", 0, 10),
         SE::UI,
         {{"none", ""}},
         true},
        {"w_c_sun_grass_input_box",
         [](Room& r) { return make<w_c_sun_grass_input_box>(r, 'C', "w_c_sun_grass_input_box", 4); },
         {4, 0, 2, 6},
         code_box::numberedKeys("up_st_06_color_", 1, 7),
         SE::UI,
         {{"none", ""}},
         true},
    };
    // Capturing starts before the boxes are made, so that an error reported during their set-up is
    // caught as well.
    engine::LogCapture log;
    std::vector<Made> made;
    for (const Case& c : cases) made.push_back(c.make(room));
    // The boxes stand in one room together, and these frames let their symbols arrive before the
    // sprites are looked at.
    room.frames(2);
    for (size_t i = 0; i < made.size(); ++i) {
        const Case& c = cases[i];
        InputBox& input = *made[i].input;
        EXPECT_EQ(input.answers, c.answer) << c.box;
        EXPECT_EQ(input.se_type, c.click) << c.box;
        EXPECT_EQ(made[i].conditions, c.conditions) << c.box;
        EXPECT_EQ(input.isClearconditions, c.clear) << c.box << ": preconditions evaluated at set-up";
        // Walks through all symbol slots, not just the listed ones. With the airplane's six
        // symbols, slots 0 to 5 must hold those keys in order and the rest must be empty, because
        // a dial wraps by the number of loaded symbols.
        for (size_t k = 0; k < InputBox::SymbolCount; ++k) {
            const auto& sprite = input.AddressSprites[k];
            if (k < c.symbols.size()) {
                // This has to be an ASSERT: the next check dereferences the sprite, so the test
                // must stop here if it is null.
                ASSERT_TRUE(sprite) << c.box << " symbol " << k << " " << c.symbols[k] << " did not load";
                EXPECT_EQ(sprite->key, c.symbols[k]) << c.box;
            } else {
                EXPECT_FALSE(sprite) << c.box << " symbol " << k;
            }
        }
    }
    std::string errors;
    for (auto& line : log.lines())
        if (line.level >= engine::LogLevel::Error) errors += line.text + "\n";
    EXPECT_EQ(errors, "") << "every symbol key exists in the sprite store";
}

TEST_F(CodeBoxesTest, ASymbolThatDoesNotLoadIsAnErrorAndTheDialWrapsBeforeIt) {
    engine::Node* win = room.codeWindow('C', "w_code", 1);
    auto* input = win->add_component<InputBox>();
    engine::LogCapture log;
    // Called directly on a bare InputBox, which tests the loading rule apart from the boxes. The
    // last argument is the name the error must carry beside the failing key, so that the log tells
    // which box asked for it.
    code_box::requestSymbols(*input, {"up_st_04_no_0", "no_such_symbol", "up_st_04_no_2"}, "w_code_box");
    room.frames(2);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "no_such_symbol"));
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "w_code_box"));
    EXPECT_FALSE(input->AddressSprites[1]);
    // Slots 0 and 2 are filled and slot 1 is empty, which makes two loaded symbols, so the dial
    // goes 0, 1, 0. If it wrapped at the list length of 3, the second tap would leave it at 2.
    Room::tap(win->find_child("input1"));
    Room::tap(win->find_child("input1"));
    EXPECT_EQ(input->values()[0], 0) << "two symbols loaded: the dial wraps at 2";
}

TEST_F(CodeBoxesTest, ADialPressedBeforeAllSymbolsArriveWrapsAtThoseLoaded) {
    // The hold is set before the box exists, so that none of the symbols the box asks for can
    // arrive ahead of the releases below.
    room.sprites->set_hold(true);
    auto* box = room.codeBox<w_c_fish_born_input_box>('C', "w_c_fish_born_input_box", 4);
    auto* input = box->node().get_component<InputBox>();
    room.frames(1);
    room.sprites->release("up_st_10_light_3");
    room.sprites->release("up_st_10_light_1");
    // Two of the four symbols are loaded, and not in list order; the dial counts them and goes 0,
    // 1, 0.
    for (int i = 0; i < 2; ++i) Room::tap(box->node().find_child("input1"));
    EXPECT_EQ(input->values()[0], 0);
    room.sprites->release_all();
    // With four symbols loaded the same dial runs 1, 2, 3. The wrap therefore follows what has
    // arrived and is not fixed at set-up.
    for (int i = 0; i < 3; ++i) Room::tap(box->node().find_child("input1"));
    EXPECT_EQ(input->values()[0], 3);
}

// The bag, told whole: closed until the note PC's code is solved, then one
// second after the last correct press it opens, consumes the carried PC and
// the opened bag takes the bag window's name.
TEST_F(CodeBoxesTest, TheBagOpensOnlyOnceItsPreconditionHoldsAndTheWindowIsShownAgain) {
    engine::Node* closed = room.window('C', "w_c_bag", {"c_bag_atari"});
    engine::Node* opened = room.window('C', "w_c_bag_open", {"item_telescope"});
    auto* bag = room.codeBox<w_c_bag_input_box>('C', "w_c_bag_input_box", 3);
    // Delobjctes lists the view that goes away on success, and w_c_bag_open is the one that takes
    // its place. Both are assigned by hand here, before the code is entered.
    bag->Delobjctes = {closed};
    bag->w_c_bag_open = opened;
    engine::Node* pc = room.carry("item_note_pc", 4);
    // A weak handle turns empty once its node is destroyed. The test can thus ask whether a node
    // is gone without touching the raw pointer, which must not be used after that.
    engine::Weak<engine::Node> closedView = closed, pcIcon = pc;
    room.frames(2);

    // The digits are right but the precondition is not met. Waiting 1.5 seconds goes past the
    // one-second delay, so an opening that was merely late would be noticed.
    Room::enter(&bag->node(), {5, 2, 9});
    room.seconds(1.5);
    EXPECT_EQ(room.stat("c_bag_input_box"), "NOT_OPEN") << "the note PC's code is not solved";

    setStat(room, "c_note_pc_input_box", "OPEN");
    // Moves the first dial from 5 to 6. The box still works with the result of its last
    // precondition check, so the changed row alone has no effect.
    Room::tap(bag->node().find_child("input1"));
    room.seconds(1.5);
    EXPECT_EQ(room.stat("c_bag_input_box"), "NOT_OPEN") << "solved elsewhere: counts from the next showing";

    // Runs the precondition check again by its registered name, this time with the note PC's row
    // at "OPEN". Renaming the method without its registration would break this call.
    engine::TypeRegistry::instance().call(*bag, "getConditions");  // the window is shown again
    engine::LogCapture log;
    // From 6 the dial passes 7, 8, 9, 0, 1, 2, 3 and 4 and lands on 5 with the ninth tap. That
    // last tap completes 5, 2, 9 again and starts the delay.
    for (int i = 0; i < 9; ++i) Room::tap(bag->node().find_child("input1"));  // back to 5
    // The two waits bracket the delay: still closed after 0.9 seconds, open after 1.1.
    room.seconds(0.9);
    EXPECT_EQ(room.stat("c_bag_input_box"), "NOT_OPEN");
    room.seconds(0.2);
    EXPECT_EQ(room.stat("c_bag_input_box"), "OPEN");
    EXPECT_EQ(room.openSteps("c_bag_input_box"), 0);
    EXPECT_EQ(room.stat("item_note_pc"), "USED");
    EXPECT_TRUE(log.contains("正解"));
    EXPECT_TRUE(log.contains("w_c_bag_input_boxのSTATを更新します。 === OPEN"));
    EXPECT_TRUE(contains(Room::effects(), "hako_open"));
    // The opened view has taken over the closed one's name, so a lookup for "w_c_bag" now finds
    // the opened bag.
    EXPECT_EQ(opened->name(), "w_c_bag");
    EXPECT_FALSE(closedView);
    EXPECT_FALSE(pcIcon) << "the note PC's icon has left its slot";
    EXPECT_EQ(room.slots[4]->child_count(), 0u);
}

TEST_F(CodeBoxesTest, TheBagRestoresItsOpenedViewOnceTheRoomIsReady) {
    engine::Node* closed = room.window('C', "w_c_bag");
    engine::Node* opened = room.window('C', "w_c_bag_open");
    auto* bag = room.codeBox<w_c_bag_input_box>('C', "w_c_bag_input_box", 3);
    bag->Delobjctes = {closed};
    bag->w_c_bag_open = opened;
    engine::Weak<engine::Node> closedView = closed;

    engine::LogCapture log;
    // Init comes before ready on purpose. The box logs that it is waiting, leaves the closed
    // view's name alone and tries again later; once the room is ready, 0.2 seconds are enough for
    // the swap.
    bag->Init(std::string("OPEN"));
    room.seconds(0.3);
    EXPECT_TRUE(log.contains(WaitMessage));
    EXPECT_EQ(closed->name(), "w_c_bag");
    room.ready();
    room.seconds(0.2);
    EXPECT_EQ(opened->name(), "w_c_bag");
    EXPECT_FALSE(closedView);

    bag->Init(std::string("NOT_OPEN"));  // any other word changes nothing
    room.frames(1);
    EXPECT_EQ(opened->name(), "w_c_bag");
}

TEST_F(CodeBoxesTest, TheParasolBoxOpensAfterTheFishAreFedAndHandsOutTheGreenKey) {
    engine::Node* base = room.window('A', "w_a_parasol_base");
    engine::Node* closedBox = room.node("a_parasol_box_close", base);
    room.node("a_parasol_box_atari", closedBox);
    engine::Node* openBox = room.node("a_parasol_box_open", base);
    openBox->set_active(false);
    engine::Node* key = room.node("greenkey", openBox);
    key->add_component<engine::Button>();
    engine::Node* keyIcon = room.icon("item_green_key");
    // Has to come before codeBox, because the box evaluates its precondition during set-up and
    // would refuse the right code otherwise.
    setStat(room, "item_fish_bait", "USED");

    auto* box = room.codeBox<W_a_parasol_box_inputbox>('A', "w_a_parasol_box_inputbox", 4);
    box->Delobjctes = {closedBox};
    box->BoxOpenObj = openBox;
    box->Greenkeyobj = key;
    engine::Weak<engine::Node> closedView = closedBox, keyObject = key;
    room.frames(2);

    Room::enter(&box->node(), {3, 8, 1, 6});
    room.seconds(1.1);
    EXPECT_EQ(room.stat("a_parasol_box_inputbox"), "OPEN");
    EXPECT_TRUE(openBox->active_self());
    EXPECT_TRUE(contains(Room::effects(), "hako_open"));
    EXPECT_FALSE(closedView);

    // The key works through the box, which was given the node as Greenkeyobj. Nothing else is
    // carried in this test, so the icon lands in slot 0.
    Room::tap(key);
    EXPECT_EQ(room.stat("item_green_key"), "AVAILABLE");
    EXPECT_EQ(keyIcon->parent(), room.slots[0]);
    EXPECT_EQ(room.items->ItemFocusObj.get(), keyIcon) << "taken with its close-up: selected";
    // A destroyed node goes away with the next frame, so the handle is checked after one.
    room.frames(1);
    EXPECT_FALSE(keyObject);
}

TEST_F(CodeBoxesTest, TheParasolBoxRestoresOpenAndItsKeyStillWorks) {
    engine::Node* base = room.window('A', "w_a_parasol_base");
    engine::Node* closedBox = room.node("a_parasol_box_close", base);
    engine::Node* openBox = room.node("a_parasol_box_open", base);
    openBox->set_active(false);
    engine::Node* key = room.node("greenkey", openBox);
    key->add_component<engine::Button>();
    room.icon("item_green_key");
    auto* box = room.codeBox<W_a_parasol_box_inputbox>('A', "w_a_parasol_box_inputbox", 4);
    box->Delobjctes = {closedBox};
    box->BoxOpenObj = openBox;
    box->Greenkeyobj = key;
    room.ready();
    // The room is already ready, so the restore acts within this call and the opened box can be
    // checked without advancing a frame. The closed box needs the following frame to disappear.
    box->Init(std::string("OPEN"));
    EXPECT_TRUE(openBox->active_self());
    room.frames(1);
    // The entry stays in the box's list but no longer leads to a node, so code that walks the list
    // later must expect empty entries.
    EXPECT_FALSE(engine::Weak<engine::Node>(box->Delobjctes[0]));
    Room::tap(key);
    EXPECT_EQ(room.stat("item_green_key"), "AVAILABLE");
}

TEST_F(CodeBoxesTest, TheToyAirplaneShowsItsPartAndTakesTheSunglasses) {
    engine::Node* chair = room.window('A', "w_a_reclining_chair");
    engine::Node* atari = room.node("a_airplane_toys_atari", chair);
    engine::Node* toyOpen = room.node("a_airplane_toys_open", chair);
    engine::Node* part = room.node("item_scale_parts_1", chair);
    toyOpen->set_active(false);
    part->set_active(false);
    setStat(room, "item_sungrass", "USED");
    engine::Node* glasses = room.carry("item_sungrass", 2);

    auto* box = room.codeBox<a_airplane_toys_input_box>('A', "w_a_airplane_toys_input_box", 3);
    box->toys_open_obj = toyOpen;
    box->a_airplane_toys_atari = atari;
    box->item_scale_parts_1 = part;
    engine::Weak<engine::Node> icon = glasses;
    room.frames(2);
    Room::enter(&box->node(), {4, 2, 5});
    room.seconds(1.1);

    EXPECT_EQ(room.stat("a_airplane_toys_input_box"), "OPEN");
    EXPECT_TRUE(toyOpen->active_self());
    EXPECT_TRUE(part->active_self());
    // The tap area is switched off, not destroyed, which is why its raw pointer may still be used
    // here.
    EXPECT_FALSE(atari->active_self());
    EXPECT_TRUE(contains(Room::effects(), "hako_open"));
    EXPECT_FALSE(icon) << "the sunglasses' icon has left its slot";
}

TEST_F(CodeBoxesTest, TheToyAirplaneRestoresWithItsPartAlreadyTaken) {
    engine::Node* chair = room.window('A', "w_a_reclining_chair");
    engine::Node* atari = room.node("a_airplane_toys_atari", chair);
    engine::Node* part = room.node("item_scale_parts_1", chair);
    part->set_active(false);
    auto* box = room.codeBox<a_airplane_toys_input_box>('A', "w_a_airplane_toys_input_box", 3);
    box->a_airplane_toys_atari = atari;
    box->item_scale_parts_1 = part;
    // The part is destroyed after it was assigned, so the box is left with a reference to a node
    // that is gone; toys_open_obj is not set at all. Init must get past both without logging an
    // error and still hide the tap area.
    part->destroy();
    room.frames(1);
    room.ready();
    engine::LogCapture log;
    box->Init(std::string("OPEN"));
    EXPECT_FALSE(atari->active_self());
    EXPECT_EQ(log.count_at_least(engine::LogLevel::Error), 0u);
}

TEST_F(CodeBoxesTest, TheFishBonesOpenTheTablesSecondBoxWithoutAnEffect) {
    engine::Node* table = room.window('C', "w_c_table", {"c_table_atari", "c_table_open"});
    table->find_child("c_table_open")->set_active(false);
    // No view is assigned to this box. It has to reach the children of the table window by itself,
    // so the names used for them above matter.
    auto* box = room.codeBox<w_c_fish_born_input_box>('C', "w_c_fish_born_input_box", 4);
    room.frames(2);
    Room::enter(&box->node(), {1, 3, 0, 2});
    room.frames(1);
    room.seconds(1.1);
    EXPECT_EQ(room.stat("c_fish_born_input_box"), "OPEN");
    EXPECT_EQ(room.stat("c_table"), "box2_open");
    EXPECT_FALSE(table->find_child("c_table_atari")->active_self());
    EXPECT_TRUE(table->find_child("c_table_open")->active_self());
    EXPECT_FALSE(contains(Room::effects(), "hako_open"));
}

TEST_F(CodeBoxesTest, TheNotePcUnlocksItsScreenUnderTheCodeWindowsName) {
    auto* box = room.codeBox<w_c_note_pc_input_box>('C', "w_c_note_pc_input_box", 4);
    engine::Node* screen = room.window('C', "w_c_note_pc");
    // The code window is in its own delete list, so the box disappears together with it. After the
    // success the test reads the room, the screen and the weak handle, and leaves the box pointer
    // alone.
    box->DeleteObjects = {&box->node()};
    box->w_c_note_pc = screen;
    engine::Weak<engine::Node> lock = &box->node();
    room.frames(2);
    Room::enter(&box->node(), {0, 7, 2, 4});
    room.seconds(1.1);
    EXPECT_EQ(room.stat("c_note_pc_input_box"), "OPEN");
    EXPECT_EQ(screen->name(), "w_c_note_pc_input_box");
    EXPECT_FALSE(lock) << "the code window itself is gone";
    EXPECT_FALSE(contains(Room::effects(), "hako_open"));
}

TEST_F(CodeBoxesTest, TheNotePcSwapRenamesTheCodeWindowToItsLock) {
    auto* box = room.codeBox<w_c_note_pc_input_box>('C', "w_c_note_pc_input_box", 4);
    engine::Node* screen = room.window('C', "w_c_note_pc");
    box->DeleteObjects = {&box->node()};
    box->w_c_note_pc = screen;
    engine::Node* own = &box->node();
    // Runs the success step directly and advances no frame, so the old window is marked for
    // destruction but can still be read. It must have given up its name by then, or two windows
    // would share it until the frame is over.
    engine::TypeRegistry::instance().call(*box, "_Inputbox_success");
    EXPECT_EQ(own->name(), "w_c_note_pc_lock");
    EXPECT_EQ(screen->name(), "w_c_note_pc_input_box");
    EXPECT_TRUE(own->destroy_pending());
}

TEST_F(CodeBoxesTest, TheNotePcGivesUpAUsedStateThatFindsTheRoomNotReady) {
    auto* box = room.codeBox<w_c_note_pc_input_box>('C', "w_c_note_pc_input_box", 4);
    engine::Node* screen = room.window('C', "w_c_note_pc");
    box->DeleteObjects = {&box->node()};
    box->w_c_note_pc = screen;
    engine::LogCapture log;
    // With "USED" the box looks once whether the room is ready and then gives up: no runner
    // remains, and half a second later there is still one wait message.
    box->Init(std::string("USED"));
    EXPECT_EQ(room.runners(), 0u) << "ended at the first check";
    room.seconds(0.5);
    EXPECT_EQ(log.count(WaitMessage), 1u) << "no retry";

    box->Init(std::string("OPEN"));
    room.ready();
    room.seconds(0.2);
    EXPECT_EQ(screen->name(), "w_c_note_pc_input_box") << "other words still wait";
}

TEST_F(CodeBoxesTest, TheSunglassesCaseTurnsIntoTheOpenedCase) {
    engine::Node* caseIcon = room.carry("item_sungrass_case", 0);
    engine::Node* openIcon = room.icon("item_sungrass_open");
    setStat(room, "item_sungrass_case", "AVAILABLE");
    auto* box = room.codeBox<w_c_sun_grass_input_box>('C', "w_c_sun_grass_input_box", 4);
    room.showOnTop(&box->node());
    engine::Weak<engine::Node> closedCase = caseIcon;
    room.frames(2);
    Room::enter(&box->node(), {4, 0, 2, 6});
    room.frames(1);
    room.seconds(1.1);
    EXPECT_EQ(room.stat("c_sun_grass_input_box"), "OPEN");
    EXPECT_EQ(room.stat("item_sungrass_case"), "USED");
    EXPECT_EQ(room.stat("item_sungrass_open"), "AVAILABLE");
    EXPECT_EQ(openIcon->parent(), room.slots[1]) << "the case still held slot 0 when the opened one came";
    EXPECT_EQ(room.items->ItemFocusObj.get(), openIcon);
    EXPECT_FALSE(contains(Room::effects(), "hako_open"));
    EXPECT_FALSE(closedCase);
}

TEST_F(CodeBoxesTest, TheSunglassesCaseIsHandedBackQuietlyOnRestore) {
    engine::Node* openIcon = room.icon("item_sungrass_open");
    setStat(room, "item_sungrass_open", "AVAILABLE");
    auto* box = room.codeBox<w_c_sun_grass_input_box>('C', "w_c_sun_grass_input_box", 4);
    room.ready();
    room.frames(1);
    box->Init(std::string("OPEN"));
    // Slot 0 is free, so the icon goes there. Unlike the live path, the restore neither selects
    // the icon nor plays a sound.
    EXPECT_EQ(openIcon->parent(), room.slots[0]);
    EXPECT_FALSE(room.items->ItemFocusObj);
    EXPECT_TRUE(Room::effects().empty());

    // The first icon has already left the store, so another of the same name is made to show
    // whether "USED" would move it.
    engine::Node* again = room.icon("item_sungrass_open");
    box->Init(std::string("USED"));  // the sunglasses were taken out: nothing comes back
    EXPECT_EQ(again->parent(), room.iconStore);
}

class CaseTest : public CodeBoxesTest {
protected:
    void SetUp() override {
        // GoogleTest calls the most derived SetUp only, so without this line the rows would not be
        // seeded.
        CodeBoxesTest::SetUp();
        closed = room.window('C', "w_c_case");
        opened = room.window('C', "w_c_case_open");
        box = room.codeBox<w_c_case_input_box>('C', "w_c_case_input_box", 4);
        box->Delobjctes = {closed};
        box->w_c_case_open = opened;
        closedView = closed;
        room.frames(2);
    }
    // Shared by the live and the restored test, so both paths must end in the same views. The name
    // changes at once while the closed view lasts until the next frame, hence the order of the
    // checks.
    void expectOpened() {
        EXPECT_EQ(opened->name(), "w_c_case");
        room.frames(1);
        EXPECT_FALSE(closedView);
    }
    engine::Node* closed = nullptr;
    engine::Weak<engine::Node> closedView;
    engine::Node* opened = nullptr;
    w_c_case_input_box* box = nullptr;
};

TEST_F(CaseTest, OpenedLive) {
    Room::enter(&box->node(), {2, 0, 5, 3});
    room.seconds(1.1);
    EXPECT_EQ(room.stat("c_case_input_box"), "OPEN");
    EXPECT_TRUE(contains(Room::effects(), "hako_open"));
    expectOpened();
}

TEST_F(CaseTest, RestoredOpen) {
    room.ready();
    // No code is entered here; the saved state alone has to bring out the opened case.
    box->Init(std::string("OPEN"));
    expectOpened();
}

}  // namespace
