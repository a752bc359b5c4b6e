/*
 * Drives a GameController through page moves, pointer blocking, window switching and its first
 * frame, against a pager with seven walls. The fixture builds both components in a fresh engine
 * and switches the pager off, so that changes to it come from the controller or from the test
 * itself. Tests that move pages hand the pager to the controller first and set its current page by
 * hand. Time passes only when a test asks for frames, so what a call does at once can be told
 * apart from what needs a frame.
 */
#include <gtest/gtest.h>

#include "engine/io/preference_store.h"
#include "engine/scene/scene_tree.h"
#include "game/flow/game_controller.h"
#include "game/screens/screen_controller.h"
#include "platform/register_native_classes.h"
#include "tests/support/test_engine.h"

namespace {

class GameControllerTest : public ::testing::Test {
protected:
    GameControllerTest() {
        // The play scene's start asks the ad facade for its banner.
        platform::register_native_classes();
        auto& tree = te->tree();
        engine::Node* controller = tree.create_node("Controller");
        gc = tree.create_node("GameController", controller)->add_component<GameController>();
        pager = tree.create_node("ScreenController", controller)->add_component<ScreenController>();
        pager->set_enabled(false);  // its own start-up is not under test here
        // Seven settings make 0 to 6 the valid page indexes, the range the move tests rely on.
        for (const char* name : {"A", "B", "C", "D", "E", "F", "G"})
            pager->settings.push_back({tree.create_node(name), name, ""});
    }

    // The engine is a member with its own initialiser, so it exists before the constructor body
    // uses it. The two pointers below refer to components in its tree and are valid as long as it
    // lives.
    testing_support::TestEngine te{"gamecontroller"};
    GameController* gc;
    ScreenController* pager;
};

TEST_F(GameControllerTest, LocationMoveMovesOnlyFromThePagesItNames) {
    struct Case {
        std::string move;
        int from;
        int to;  // the page afterwards; == from when nothing moves
    };
    // A number must fill the whole text apart from outer spaces and a plus sign: " 5 " goes to 5,
    // while "3x" and "2.5" are refused. "right" works from 0 but not from 2, and "7" is refused
    // because the last index is 6.
    const Case cases[] = {
        {"right", 0, 1}, {"right", 2, 2}, {"right", 6, 6},  // page 7 is past the seven walls
        {"left", 3, 2},  {"left", 1, 1},  {"left", 7, 6},   {"center", 1, 0}, {"center", 2, 2},
        {"4", 0, 4},     {" 5 ", 0, 5},   {"+6", 1, 6},     {"0", 3, 0},      {"7", 0, 0},
        {"-1", 2, 2},    {"2.5", 0, 0},   {"abc", 1, 1},    {"", 2, 2},       {"3x", 0, 0},
    };
    gc->screenController = pager;
    for (const Case& c : cases) {
        SCOPED_TRACE("\"" + c.move + "\" from " + std::to_string(c.from));
        pager->now_screen = c.from;
        gc->LocationMove(c.move);
        EXPECT_EQ(pager->now_screen, c.to);
        te.frames(40);  // lets a started transition finish
    }
}

TEST_F(GameControllerTest, APageOutsideTheWallsIsLoggedAndChangesNothing) {
    gc->screenController = pager;
    pager->now_screen = 2;
    // The previous page differs from the current one, so a refused move that had already copied
    // the current page into it would be noticed.
    pager->prev_screen = 1;
    engine::LogCapture log;
    gc->LocationMove("12");
    EXPECT_EQ(pager->now_screen, 2);
    EXPECT_EQ(pager->prev_screen, 1);
    EXPECT_FALSE(pager->isFading);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "GameController/LocationMove"));
}

TEST_F(GameControllerTest, PointerEventsAreBlockedForAFifthOfASecond) {
    engine::Node* events = te->tree().create_node("EventSystem");
    gc->EventSystemObj = events;
    // The handler is static and is given no controller, so a frame runs first to let the
    // controller start.
    te.frames(1);
    GameController::OnPointterEvent(nullptr);
    EXPECT_FALSE(events->active_self());
    // The two waits bracket the end of the block: still off after 11 frames, on again after 13. A
    // fifth of a second at 60 frames a second is 12.
    te.frames(11);
    EXPECT_FALSE(events->active_self());
    te.frames(2);
    EXPECT_TRUE(events->active_self());
}

TEST_F(GameControllerTest, MenuAndHintWindowsHideAndRestoreTheListedObjects) {
    auto& tree = te->tree();
    engine::Node* arrows = tree.create_node("Arrows");
    engine::Node* itembox = tree.create_node("Itembox");
    engine::Node* hint = tree.create_node("HintWindow");
    hint->set_active(false);
    // The empty entry in the middle must be skipped without ending the loop; the item box after it
    // shows that the rest of the list is still handled.
    gc->MenuHiddenObjects = {arrows, nullptr, itembox};
    gc->HintWindow = hint;

    gc->MenuWindowShow();
    EXPECT_FALSE(arrows->active_self());
    EXPECT_FALSE(itembox->active_self());
    gc->MenuWindowClose();
    EXPECT_TRUE(arrows->active_self());

    gc->HintWindowShow();
    EXPECT_TRUE(hint->active_self());
    EXPECT_FALSE(itembox->active_self());
    gc->HintWindowClose();
    EXPECT_FALSE(hint->active_self());
    EXPECT_TRUE(itembox->active_self());
}

TEST_F(GameControllerTest, FirstFrameReadsTheEntranceAdSwitchAndInitialisesThePager) {
    // The switch is stored before the first frame because the controller copies it into
    // ads_iriguti when it starts.
    te->prefs().set_int("ADS_IRIGUTI", 1);
    gc->screenController = pager;
    // Starting from page 3 makes the reset visible. The pager is disabled, so the return to 0 has
    // to come from the controller.
    pager->now_screen = 3;
    te.frames(1);
    EXPECT_EQ(gc->ads_iriguti, 1);
    EXPECT_EQ(pager->now_screen, 0);
    EXPECT_TRUE(gc->fademanager);
}

}  // namespace
