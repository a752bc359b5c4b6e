/*
 * Drives code-entry boxes through simulated taps on a small window and checks what a tap stores,
 * shows, plays and logs. The fixture puts a counting component beside the entry, so the set-up and
 * success messages can be checked as numbers. Matching values start a one-second wait, and the
 * tests step the room's clock to either side of it. The last four tests take the fish, keycase and
 * reheater variants through the same helpers, where a tap turns, slides or numbers an input.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/ui/world_rect.h"
#include "room/codeentry/input_box.h"
#include "room/codeentry/input_box_fish.h"
#include "room/codeentry/input_box_keycase.h"
#include "room/codeentry/input_box_reheater.h"
#include "tests/room/room_fixture.h"

namespace {

using room_test::Room;
using SE = InputBox::SE_TYPE;

// Stands in for the code box on the window: counts the two messages.
class BoxProbe : public engine::Component {
public:
    void _Inputbox_setup_complete() { ++setups; }
    void _Inputbox_success() { ++successes; }
    int setups = 0;
    int successes = 0;
    static void bind(engine::ClassBinder<BoxProbe>& b) {
        b.method("_Inputbox_setup_complete", &BoxProbe::_Inputbox_setup_complete)
            .method("_Inputbox_success", &BoxProbe::_Inputbox_success);
    }
};

std::shared_ptr<const engine::Sprite> symbol(const std::string& key) {
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->key = key;
    return sprite;
}

class InputBoxTest : public ::testing::Test {
protected:
    void SetUp() override { engine::register_type<BoxProbe>("BoxProbe"); }

    // Builds the window with an entry of the chosen type and returns the entry. Symbols go to the
    // indexes 0 to symbols - 1, so the default of 10 gives a dial with the values 0 to 9.
    template <class Entry = InputBox>
    Entry* entry(int inputs, int symbols = 10) {
        win = room.codeWindow('C', "w_c_code", inputs);
        // The window stays inactive until the probe is attached and the entry injected; the set-up
        // message goes out on activation, and a probe added later would miss it.
        win->set_active(false);
        probe = win->add_component<BoxProbe>();
        auto* input = win->add_component<Entry>();
        room.inject(*input);
        win->set_active(true);
        // Filling the array after activation works because a tap wraps by the symbols present
        // then, not by a number fixed at set-up.
        for (int k = 0; k < symbols; ++k) input->AddressSprites[k] = symbol("sym" + std::to_string(k));
        return input;
    }
    engine::Node* in(int n) { return win->find_child("input" + std::to_string(n)); }
    engine::Node* disp(int n) { return win->find_child("input_disp" + std::to_string(n)); }
    std::string shown(int n) { return disp(n)->get_component<engine::Image>()->sprite; }
    void taps(int n, int times) {
        for (int i = 0; i < times; ++i) Room::tap(in(n));
    }

    Room room;
    engine::Node* win = nullptr;
    BoxProbe* probe = nullptr;
};

TEST_F(InputBoxTest, AnnouncesItsSetUpOnceAtCreation) {
    auto* input = entry(4);
    EXPECT_EQ(probe->setups, 1);
    EXPECT_EQ(input->values(), (std::array<int, 9>{}));
    room.frames(3);
    EXPECT_EQ(probe->setups, 1);
}

TEST_F(InputBoxTest, ADialWrapsAtTheNumberOfLoadedSymbolsAndShowsThem) {
    auto* input = entry(1, 3);
    std::vector<int> values;
    std::vector<std::string> pictures;
    for (int i = 0; i < 4; ++i) {
        Room::tap(in(1));
        values.push_back(input->values()[0]);
        pictures.push_back(shown(1));
    }
    // With three symbols a tap gives (value + 1) mod 3, and the picture is the symbol at that
    // index.
    EXPECT_EQ(values, (std::vector<int>{1, 2, 0, 1}));
    EXPECT_EQ(pictures, (std::vector<std::string>{"sym1", "sym2", "sym0", "sym1"}));
}

TEST_F(InputBoxTest, SymbolsAreCountedWhereverTheyStand) {
    auto* input = entry(1, 0);
    // Three symbols with a gap at index 2 give a count of 3, so the dial runs 0, 1, 2 and back to
    // 0: it lands on the gap and never gets to the symbol at index 3.
    input->AddressSprites[0] = symbol("a");
    input->AddressSprites[1] = symbol("b");
    input->AddressSprites[3] = symbol("d");
    taps(1, 2);
    EXPECT_EQ(input->values()[0], 2);
    EXPECT_EQ(shown(1), "") << "value 2 shows the empty entry";
    Room::tap(in(1));
    EXPECT_EQ(input->values()[0], 0);
}

TEST_F(InputBoxTest, WithoutSymbolsEveryTapStaysAtZeroButStillClicksAndCompares) {
    auto* input = entry(2, 0);
    // answers is left at its zeros, so the unchanged values match and the wait starts.
    input->isClearconditions = true;
    Room::tap(in(1));
    EXPECT_EQ(input->values()[0], 0);
    EXPECT_EQ(Room::effects(), std::vector<std::string>{"hako_open2"});
    EXPECT_TRUE(input->successPending()) << "an all-zero answer matches";
}

TEST_F(InputBoxTest, SuccessComesOneSecondAfterTheLastCorrectTapAndOnlyOnce) {
    auto* input = entry(2);
    input->answers[0] = 2;
    input->answers[1] = 1;
    input->isClearconditions = true;
    taps(1, 2);
    Room::tap(in(2));
    // The steps of 0.9 s and 0.2 s end just before and just after the full second, which leaves
    // room for the length of a frame.
    room.seconds(0.9);
    EXPECT_EQ(probe->successes, 0);
    room.seconds(0.2);
    EXPECT_EQ(probe->successes, 1);
    room.seconds(3);
    EXPECT_EQ(probe->successes, 1) << "the timer does not restart by itself";
}

TEST_F(InputBoxTest, ATapInsideTheSecondCancelsOrRestartsTheWait) {
    auto* input = entry(2);
    input->answers[0] = 1;
    input->isClearconditions = true;
    Room::tap(in(1));
    room.seconds(0.5);
    Room::tap(in(2));  // wrong now: nothing comes
    room.seconds(2);
    EXPECT_EQ(probe->successes, 0);

    // Input 2 stands at 1 and the dial has ten symbols, so nine more taps give 10 mod 10 = 0.
    taps(2, 9);  // back to 0: correct again, the full second starts anew
    room.seconds(0.9);
    EXPECT_EQ(probe->successes, 0);
    room.seconds(0.2);
    EXPECT_EQ(probe->successes, 1);
}

TEST_F(InputBoxTest, TheWaitStandsStillAtTimeScaleZero) {
    auto* input = entry(1);
    input->answers[0] = 1;
    input->isClearconditions = true;
    Room::tap(in(1));
    room.seconds(0.5);
    // Half a second has run; the 5 s at scale 0 add nothing, and 0.6 s more makes 1.1 s of scaled
    // time.
    room.eng->time().set_time_scale(0);
    room.seconds(5);
    EXPECT_EQ(probe->successes, 0);
    room.eng->time().set_time_scale(1);
    room.seconds(0.6);
    EXPECT_EQ(probe->successes, 1);
}

TEST_F(InputBoxTest, AnUnmetPreconditionNeverOpens) {
    auto* input = entry(1);
    input->answers[0] = 1;
    Room::tap(in(1));
    room.seconds(2);
    EXPECT_EQ(probe->successes, 0);
}

TEST_F(InputBoxTest, EveryTapLogsTheValues) {
    entry(3);
    engine::LogCapture log;
    Room::tap(in(3));
    EXPECT_TRUE(log.contains("input3 == 1"));
    EXPECT_TRUE(log.contains("input8 == 0"));
    EXPECT_FALSE(log.contains("input9 == ")) << "the line per input stops at the eighth";
    taps(2, 2);
    EXPECT_TRUE(log.contains("0, 2, 1, 0, 0, 0, 0, 0, 0")) << "all nine values joined";
}

struct ClickCase {
    const char* name;
    SE type;
    const char* clip;
};

// Inherits the window helpers and adds the parameter; PANEL and TETU are expected to share one
// clip.
class InputBoxClickTest : public InputBoxTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(InputBoxClickTest, EveryTapClicksWithItsSound) {
    auto* input = entry(1);
    input->se_type = GetParam().type;
    Room::tap(in(1));
    EXPECT_EQ(Room::effects(), std::vector<std::string>{GetParam().clip});
}

INSTANTIATE_TEST_SUITE_P(Sounds, InputBoxClickTest,
                         ::testing::Values(ClickCase{"MOKUZAI", SE::MOKUZAI, "hako_open2"},
                                           ClickCase{"PANEL", SE::PANEL, "pura_btn"},
                                           ClickCase{"TETU", SE::TETU, "pura_btn"},
                                           ClickCase{"UI", SE::UI, "keyboard1"}),
                         [](const ::testing::TestParamInfo<ClickCase>& info) { return std::string(info.param.name); });

TEST_F(InputBoxTest, OnlyTheInputsPresentAreWired) {
    auto* input = entry(2);
    // The name fits the pattern, but the node is not a child of the window and is added after the
    // set-up, so a tap on it must not change a value.
    engine::Node* stray = room.node("input3", room.containers['C']);
    stray->add_component<engine::Button>();
    Room::tap(stray);
    EXPECT_EQ(input->values(), (std::array<int, 9>{}));
}

TEST_F(InputBoxTest, PreconditionsAreWalkedInTheOrderTheyWereAdded) {
    room.row("item_fish_bait", "USED");
    room.row("item_sungrass", "AVAILABLE");
    auto* input = entry(1);
    struct Case {
        InputBox::Conditions conditions;
        bool before;
        bool expected;
        const char* logged;
    };
    // A pair is met when the item's stat equals the given one; the first unmet pair ends the walk
    // with false and a log line. A pair named none ends it with true, so what stands after it is
    // not looked at: item_sungrass is AVAILABLE, yet the second case passes. An empty list leaves
    // the flag as it was.
    const Case cases[] = {
        {{{"item_fish_bait", "USED"}}, false, true, nullptr},
        {{{"none", ""}, {"item_sungrass", "USED"}}, false, true, nullptr},
        {{{"item_sungrass", "USED"}, {"none", ""}},
         true,
         false,
         "クリア条件を満たしていません === item_sungrass === AVAILABLE"},
        {{{"item_fish_bait", "USED"}, {"item_sungrass", "USED"}, {"none", ""}}, true, false, "item_sungrass"},
        {{{"item_fish_bait", "USED"}, {"none", ""}, {"item_sungrass", "USED"}}, false, true, nullptr},
        {{}, true, true, nullptr},
        {{}, false, false, nullptr},
    };
    for (const Case& c : cases) {
        input->isClearconditions = c.before;
        engine::LogCapture log;
        input->getConditions(c.conditions);
        EXPECT_EQ(input->isClearconditions, c.expected) << c.conditions.size() << " pairs, before " << c.before;
        if (c.logged)
            EXPECT_TRUE(log.contains(c.logged));
        else
            EXPECT_FALSE(log.contains("クリア条件を満たしていません"));
    }
}

TEST_F(InputBoxTest, FishFinsTurnInFortyFiveDegreeSteps) {
    // No symbols are loaded: a fin has four positions, value times -45 degrees, whatever pictures
    // there are.
    auto* input = entry<InputBoxFish>(4, 0);
    std::vector<float> angles;
    for (int i = 0; i < 4; ++i) {
        Room::tap(in(2));
        angles.push_back(disp(2)->rect().rotation);
    }
    EXPECT_EQ(angles, (std::vector<float>{-45, -90, -135, 0}));
    Room::tap(in(4));
    EXPECT_EQ(input->values()[3], 0) << "only inputs 1 to 3 are wired";
    EXPECT_EQ(probe->setups, 1);
}

TEST_F(InputBoxTest, KeycaseSlidersStopAtWorldHeights) {
    auto* input = entry<InputBoxKeycase>(4, 0);
    // The stops are heights in world space, so they are read there; x is kept to show that a slide
    // does not move the piece sideways.
    const float x = engine::world_position(*disp(1)).x;
    std::vector<float> heights;
    for (int i = 0; i < 3; ++i) {
        Room::tap(in(1));
        heights.push_back(engine::world_position(*disp(1)).y);
    }
    EXPECT_EQ(heights, (std::vector<float>{100, -100, 0}));
    EXPECT_EQ(engine::world_position(*disp(1)).x, x);
    Room::tap(in(4));
    EXPECT_EQ(input->values()[3], 0) << "only inputs 1 to 3 are wired";
}

TEST_F(InputBoxTest, ReheaterTakesThePressOrderAndStartsAgainAfterAWrongPress) {
    auto* input = entry<InputBoxReheater>(5, 0);
    // An answer is the place of an input in the press order, counted from 0: here input 1 comes
    // first and input 4 last.
    input->answers = {0, 1, 2, 3};
    input->isClearconditions = true;
    Room::tap(in(2));  // out of turn: stamps 0 on input 2, the count starts again
    EXPECT_EQ(input->clickCount, 0);
    for (int n : {1, 2, 3, 4}) Room::tap(in(n));
    EXPECT_EQ(input->values(), (std::array<int, 9>{0, 1, 2, 3}));
    room.seconds(1.1);
    EXPECT_EQ(probe->successes, 1);

    Room::tap(in(5));
    EXPECT_EQ(input->values()[4], 0) << "only inputs 1 to 4 are wired";
}

TEST_F(InputBoxTest, ReheaterStampsStayUntilPressedAgain) {
    auto* input = entry<InputBoxReheater>(4, 0);
    // Read as an order, this is input 3, input 1, input 4, input 2.
    input->answers = {1, 3, 0, 2};
    input->isClearconditions = true;
    for (int n : {3, 1, 2}) Room::tap(in(n));  // input 2 is third, not last: wrong
    // The wrong press is stamped too: input 2 gets 2 where 3 is wanted. The count returns to 0,
    // but the stamps remain until new presses overwrite them.
    EXPECT_EQ(input->values(), (std::array<int, 9>{1, 2, 0, 0}));
    EXPECT_EQ(input->clickCount, 0);
    for (int n : {3, 1, 4, 2}) Room::tap(in(n));
    room.seconds(1.1);
    EXPECT_EQ(probe->successes, 1);
}

}  // namespace
