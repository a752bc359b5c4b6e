// The villa door, the bath, the fish-bone box and the seat played through
// the program's script runner on the real play scene, from a fresh data
// folder. Items that come from stages played elsewhere are handed to the
// inventory directly. Taps meant to be swallowed go to canvas points (the
// window's Back button at 320 918, the parasol on wall A at 160 560).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/registration.h"
#include "app/script_runner.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/io/preference_store.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_tree.h"
#include "game/flow/sound_manager.h"
#include "game/ui/item_controller.h"
#include "game/ui/upwin_controller.h"
#include "tests/room/play_session.h"
#include "tests/support/test_engine.h"

namespace {

class VillaSession : public room_test::PlaySession {
public:
    VillaSession() : room_test::PlaySession(std::string("villa")) {}

    void give(const std::string& item) {
        auto* items = eng->tree().find_object_of_type<ItemController>();
        ASSERT_NE(items, nullptr);
        items->ItemGet(item, std::nullopt, false);
    }
    void push(const std::string& window) {
        auto* upwin = eng->tree().find_object_of_type<UpwinController>();
        ASSERT_NE(upwin, nullptr);
        upwin->push(window);
    }
    std::vector<std::string> stack() {
        auto* upwin = eng->tree().find_object_of_type<UpwinController>();
        return upwin ? upwin->LIFO : std::vector<std::string>{};
    }

};

const char* const ToTheGame = R"(
frames 3
expect-scene TitleScene
load-scene Game
wait 1
expect-scene Game
)";

TEST(VillaPlay, TheThirdKeyDarkensTheScreenBringsTheVillaAndItsMusicAndTakesNoTapMeanwhile) {
    VillaSession play;
    ASSERT_TRUE(play.run(ToTheGame));
    for (const char* key : {"item_red_key", "item_green_key", "item_blue_key"}) play.give(key);
    ASSERT_TRUE(play.run(R"(
wait 0.6
tap //A/a_window_input_box
wait 0.6
tap UI/Itembox/box0/item_red_key
tap UI/UpWindow/Show/w_a_window_input_box/a_window_atari
tap UI/Itembox/box1/item_green_key
tap UI/UpWindow/Show/w_a_window_input_box/a_window_atari
tap UI/Itembox/box2/item_blue_key
tap UI/UpWindow/Show/w_a_window_input_box/a_window_atari
expect-state a_window_input_box OPEN
expect-active UI/MyFade
tap-at 160 560
wait 0.4
expect-active Screen/Content/A
wait 0.5
expect-active Screen/Content/E
expect-active UI/MyFade
wait 0.5
expect-inactive UI/MyFade
expect-active Screen/Content/E
expect-inactive UI/UpWindow
)"));
    EXPECT_EQ(SoundManager::Instance()->getBgmSource()->clip_name(), "mainbgm2");
    EXPECT_EQ(play.errors(), "");
}

TEST(VillaPlay, TheAirplaneKeyOnTheSeatSavesTheClearanceThenTheEndingComesThroughTheFader) {
    VillaSession play;
    ASSERT_TRUE(play.run(ToTheGame));
    play.give("item_airplane_key");
    ASSERT_TRUE(play.run(R"(
wait 0.6
tap UI/RightBtn
wait 0.6
tap UI/RightBtn
wait 0.6
tap //C/c_seat
wait 0.6
tap UI/UpWindow/Show/w_c_seat/keylock
frames 2
expect-log Exception
expect-scene Game
tap UI/Itembox/box0/item_airplane_key
tap UI/UpWindow/Show/w_c_seat/keylock
expect-pref ENDING CLEAR
expect-missing UI/Itembox/box0/item_airplane_key
expect-exists UI/UpWindow/Hiddens/WinC/w_c_seat
wait 0.8
expect-scene Game
wait 0.5
expect-scene EndingScene
expect-state item_airplane_key AVAILABLE
expect-state c_seat lock
)"));
    EXPECT_EQ(play.errors(), "");
}

// From the first wall to the fish-bone table's box (wall C).
const char* const ToTheFishBoneBox = R"(
wait 0.6
tap UI/LeftBtn
wait 0.6
tap UI/LeftBtn
wait 0.6
tap //C/c_table
wait 0.6
tap UI/UpWindow/Show/w_c_table/c_table_atari
wait 0.6
)";

// The parts settle for 0.8 s: taps meanwhile are swallowed, then the box's
// window gives way to its code entry.
TEST(VillaPlay, WhileTheFishBonePartsSettleNoTapLands) {
    VillaSession play;
    ASSERT_TRUE(play.run(ToTheGame));
    play.give("item_fishbone_parts");
    ASSERT_TRUE(play.run(ToTheFishBoneBox));
    ASSERT_TRUE(play.run(R"(
expect-exists UI/UpWindow/Show/w_c_fish_born_box1
tap UI/Itembox/box0/item_fishbone_parts
tap UI/UpWindow/Show/w_c_fish_born_box1/c_fish_born_box1_atari
expect-state c_table box2
expect-active UI/DenyScreen
wait 0.3
tap-at 320 918
wait 0.6
expect-inactive UI/DenyScreen
expect-exists UI/UpWindow/Show/w_c_fish_born_input_box
)"));
    EXPECT_EQ(play.stack(), (std::vector<std::string>{"w_c_table", "w_c_fish_born_input_box"}));
    EXPECT_EQ(play.errors(), "");
}

// Should another window come on top while they settle, it is left open;
// the table leads to the code entry from then on.
TEST(VillaPlay, AWindowOnTopOfTheFishBoneBoxIsLeftOpen) {
    VillaSession play;
    ASSERT_TRUE(play.run(ToTheGame));
    play.give("item_fishbone_parts");
    ASSERT_TRUE(play.run(ToTheFishBoneBox));
    ASSERT_TRUE(play.run(R"(
tap UI/Itembox/box0/item_fishbone_parts
tap UI/UpWindow/Show/w_c_fish_born_box1/c_fish_born_box1_atari
)"));
    play.push("w_c_case");
    ASSERT_TRUE(play.run("wait 1\nexpect-exists UI/UpWindow/Show/w_c_case\n"));
    EXPECT_EQ(play.stack(), (std::vector<std::string>{"w_c_table", "w_c_fish_born_box1", "w_c_case"}));
}

// The bath fills behind the fader; the fader takes every tap until it has
// lifted, and the filled bath is what the window shows.
TEST(VillaPlay, WhileTheBathFillsNoTapLandsAndTheFilledBathIsShown) {
    VillaSession play;
    ASSERT_TRUE(play.run("frames 3\nexpect-scene TitleScene\nset-state a_window_input_box OPEN\n"));
    ASSERT_TRUE(play.run(ToTheGame + std::string(R"(
tap //A/a_window_input_box
wait 0.6
expect-active Screen/Content/E
tap UI/LeftBtn
wait 0.6
expect-active Screen/Content/G
)")));
    play.push("w_g_reheater_input_box_open");
    ASSERT_TRUE(play.run(R"(
wait 0.6
tap UI/UpWindow/Show/w_g_reheater_input_box_open/g_reheater_atari
expect-state g_bathtub g_bathtub_2
expect-active UI/MyFade
wait 0.3
tap-at 320 918
wait 0.5
tap-at 320 918
wait 0.4
tap-at 320 918
wait 1
expect-inactive UI/MyFade
expect-exists UI/UpWindow/Show/w_g_bathtub/art_bath_marks
expect-missing Screen/Content/G/bathtub_obj
)"));
    EXPECT_EQ(play.stack(), (std::vector<std::string>{"w_g_bathtub"}));
    EXPECT_EQ(play.errors(), "");
}

TEST(VillaPlay, AWindowOnTopOfTheBathWhenItFillsIsLeftOpen) {
    VillaSession play;
    ASSERT_TRUE(play.run("frames 3\nexpect-scene TitleScene\nset-state a_window_input_box OPEN\n"));
    ASSERT_TRUE(play.run(ToTheGame + std::string("tap //A/a_window_input_box\nwait 0.6\ntap UI/LeftBtn\nwait 0.6\n")));
    play.push("w_g_reheater_input_box_open");
    ASSERT_TRUE(play.run("wait 0.6\ntap UI/UpWindow/Show/w_g_reheater_input_box_open/g_reheater_atari\nwait 0.2\n"));
    play.push("w_g_window");
    ASSERT_TRUE(play.run("wait 2\nexpect-exists UI/UpWindow/Show/w_g_window\n"));
    EXPECT_EQ(play.stack(), (std::vector<std::string>{"w_g_bathtub", "w_g_window"}));
}

}  // namespace
