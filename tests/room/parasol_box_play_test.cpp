// The parasol box played through the program's script runner on the real
// play scene, from a fresh data folder: the boot seeds the room, the title
// comes, then "Game".
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/registration.h"
#include "app/script_runner.h"
#include "engine/core/log.h"
#include "engine/data/database.h"
#include "engine/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_tree.h"
#include "game/ui/upwin_controller.h"
#include "tests/room/play_session.h"
#include "tests/support/test_engine.h"

namespace {

class PlaySession : public room_test::PlaySession {
public:
    PlaySession() : room_test::PlaySession(std::string("parasol")) {}

    // What the box's hit area does when tapped: it pushes the code window.
    void hitAreaPush() {
        auto* upwin = eng->tree().find_object_of_type<UpwinController>();
        ASSERT_NE(upwin, nullptr);
        upwin->push("w_a_parasol_box_inputbox");
    }
};

const char* const ToTheGame = R"(
frames 3
expect-scene TitleScene
load-scene Game
wait 1
expect-scene Game
)";

const char* const OpenTheParasol = R"(
tap //A/a_parasol_base
wait 0.5
expect-exists UI/UpWindow/Show/w_a_parasol_base
)";

// 3, 8, 1, 6 from 0 on each dial.
std::string enterTheCode() {
    std::string script = "wait 0.6\nexpect-exists UI/UpWindow/Show/w_a_parasol_box_inputbox\n";
    const int code[] = {3, 8, 1, 6};
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i < code[k]; ++i)
            script += "tap UI/UpWindow/Show/w_a_parasol_box_inputbox/input" + std::to_string(k + 1) + "\n";
    return script;
}

TEST(ParasolBoxPlay, WithTheFishNotFedTheRightCodeLeavesTheBoxShut) {
    PlaySession play;
    ASSERT_TRUE(play.run(ToTheGame));
    ASSERT_TRUE(play.run(OpenTheParasol));
    play.hitAreaPush();
    ASSERT_TRUE(play.run(enterTheCode() + R"(
wait 2
expect-log "3, 8, 1, 6, 0, 0, 0, 0, 0"
expect-state a_parasol_box_inputbox NOT_OPEN
expect-state item_fish_bait NOT_AVAILABLE
expect-log "クリア条件を満たしていません === item_fish_bait === NOT_AVAILABLE"
expect-exists UI/UpWindow/Show/w_a_parasol_box_inputbox
tap UI/UpWindow/Back
wait 0.6
expect-active UI/UpWindow/Show/w_a_parasol_base/a_parasol_box_close
expect-inactive UI/UpWindow/Show/w_a_parasol_base/a_parasol_box_open
)"));
    EXPECT_EQ(play.errors(), "");
}

TEST(ParasolBoxPlay, WithTheFishFedTheBoxOpensGivesTheGreenKeyAndStaysOpen) {
    PlaySession play;
    ASSERT_TRUE(play.run("frames 3\nexpect-scene TitleScene\n"));
    play.setState("item_fish_bait", "USED");
    ASSERT_TRUE(play.run(ToTheGame));
    ASSERT_TRUE(play.run(OpenTheParasol));
    play.hitAreaPush();
    ASSERT_TRUE(play.run(enterTheCode() + R"(
wait 0.9
expect-state a_parasol_box_inputbox NOT_OPEN
wait 0.3
expect-state a_parasol_box_inputbox OPEN
expect-log 正解
expect-exists UI/UpWindow/Show/w_a_parasol_base
expect-active UI/UpWindow/Show/w_a_parasol_base/a_parasol_box_open
expect-missing UI/UpWindow/Show/w_a_parasol_base/a_parasol_box_close
wait 0.6
tap UI/UpWindow/Show/w_a_parasol_base/a_parasol_box_open/greenkey
frames 2
expect-state item_green_key AVAILABLE
expect-exists UI/Itembox/box0/item_green_key
expect-missing UI/UpWindow/Show/w_a_parasol_base/a_parasol_box_open/greenkey
)"));

    // The next visit shows the opened box (once the blocker of the last tap is gone).
    ASSERT_TRUE(play.run(R"(
wait 0.5
tap UI/UpItem/Close
wait 0.5
tap UI/UpWindow/Back
wait 0.5
)" + std::string(OpenTheParasol) +
                         R"(
expect-active UI/UpWindow/Show/w_a_parasol_base/a_parasol_box_open
expect-missing UI/UpWindow/Show/w_a_parasol_base/a_parasol_box_close
)"));

    // So does every later load, before the player opens the window.
    ASSERT_TRUE(play.run(R"(
load-scene Game
wait 1
expect-scene Game
expect-state a_parasol_box_inputbox OPEN
expect-state item_green_key AVAILABLE
expect-missing UI/UpWindow/Hiddens/WinA/w_a_parasol_base/a_parasol_box_close
)" + std::string(OpenTheParasol) +
                         R"(
expect-active UI/UpWindow/Show/w_a_parasol_base/a_parasol_box_open
)"));
    EXPECT_EQ(play.errors(), "");
}

}  // namespace
