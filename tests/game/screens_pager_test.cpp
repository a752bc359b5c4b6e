/*
 * Runs the pager inside a Room and checks the page index, which nodes are shown, and the notices
 * its delegate collects. A test calls Next, Previous, SwitchScreen or ScreenMove and then moves
 * time on, because the arrows and the end notice come later than the call. A begin notice carries
 * the page being left, an end notice the page in view when the return runs. The start leaves a
 * notice of its own, so tests of later steps clear the list first. The last tests link a
 * GameController, which brings in the blocker and the entrance ad.
 */
#include "engine/core/log.h"
#include "game/flow/game_controller.h"
#include "game/flow/main_controller.h"
#include "game/promo/wait_adview.h"
#include "tests/game/screens_fixture.h"

using namespace screens_test;

namespace {

class PagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        room.build("", true);
        room.frames(1);
    }
    Room room{"pager"};
};

TEST_F(PagerTest, StartParksTheSecondSetAndReportsTheFirstPageOnce) {
    EXPECT_EQ(names(room.content), (std::vector<std::string>{"A", "B", "C", "D"}));
    EXPECT_EQ(names(room.evacuation), (std::vector<std::string>{"E", "F", "G"}));
    EXPECT_FALSE(room.deny->active_self());
    EXPECT_EQ(room.delegate.notices, (std::vector<std::string>{"end 0"}));
    EXPECT_EQ(room.sc->now_screen, 0);
    EXPECT_FALSE(room.screen->get_component<engine::ScrollRect>()->dragging_enabled);
}

TEST_F(PagerTest, NextHidesTheArrowsAndBringsThemBackAfterThreeTenthsOfASecondOfUnscaledTime) {
    room.delegate.clear();
    room.eng->time().set_time_scale(0);  // the return runs while the game's time stands still
    room.sc->Next();
    EXPECT_EQ(room.sc->now_screen, 1);
    EXPECT_EQ(room.sc->prev_screen, 0);
    EXPECT_TRUE(room.deny->active_self());
    EXPECT_FALSE(room.left->active_self());
    EXPECT_FALSE(room.right->active_self());
    EXPECT_EQ(room.delegate.notices, (std::vector<std::string>{"begin 0"}));

    // 0.25 s is short of the 0.3 s return; the 0.1 s added below makes 0.35 s, past it. Checking
    // on both sides avoids relying on a frame that lands exactly on 0.3.
    room.seconds(0.25);
    EXPECT_FALSE(room.right->active_self());
    EXPECT_EQ(room.delegate.notices.size(), 1u);

    room.seconds(0.1);
    EXPECT_TRUE(room.left->active_self());
    EXPECT_TRUE(room.right->active_self());
    EXPECT_FALSE(room.deny->active_self());
    EXPECT_EQ(room.delegate.notices, (std::vector<std::string>{"begin 0", "end 1"}));
}

TEST_F(PagerTest, NextOnTheLastPageWithoutWrapStaysAndReportsTheSamePage) {
    // Three steps from page 0 reach page 3, the last of A to D. The half second lets their returns
    // run out before the list is cleared; otherwise late end notices would mix with those of the
    // fourth call.
    for (int i = 0; i < 3; ++i) room.sc->Next();
    room.seconds(0.5);
    room.delegate.clear();
    room.sc->Next();
    EXPECT_EQ(room.sc->now_screen, 3);
    room.seconds(0.4);
    EXPECT_EQ(room.delegate.notices, (std::vector<std::string>{"begin 3", "end 3"}));
    EXPECT_TRUE(room.right->active_self());
}

TEST_F(PagerTest, WrapAroundGoesFromTheFirstPageBackToTheLast) {
    room.snap->wrap_around = true;
    room.sc->Previous();
    EXPECT_EQ(room.sc->now_screen, 3);
}

TEST_F(PagerTest, EachReleaseSchedulesItsOwnReturn) {
    room.delegate.clear();
    room.sc->Next();
    room.seconds(0.1);
    room.sc->Next();
    // The returns are due 0.3 s and 0.4 s after the first call. The second Next came at 0.1 s, so
    // page 2 is in view at both moments and neither return reports page 1.
    room.seconds(0.5);
    // The first return reports the page in view at that moment.
    EXPECT_EQ(room.delegate.notices, (std::vector<std::string>{"begin 0", "begin 1", "end 2", "end 2"}));
}

TEST_F(PagerTest, SwitchScreenShowsTheOtherSetInNameOrderFromItsFirstPage) {
    // Page 2 is in view before the exchange, so the 0 expected afterwards has to come from a
    // reset.
    room.sc->Next();
    room.sc->Next();
    room.seconds(0.5);
    room.delegate.clear();

    room.sc->SwitchScreen();
    EXPECT_EQ(names(room.content), (std::vector<std::string>{"E", "F", "G"}));
    EXPECT_EQ(names(room.evacuation), (std::vector<std::string>{"A", "B", "C", "D"}));
    EXPECT_EQ(room.sc->now_screen, 0);
    EXPECT_EQ(room.snap->current_page(), 0);
    room.seconds(0.4);
    // One report per release: the re-initialisation's jump and the snap.
    EXPECT_EQ(room.delegate.notices, (std::vector<std::string>{"end 0", "end 0"}));
}

TEST(PagerOrder, TwoExchangesBringTheFirstSetBackInNameOrderWhateverTheSceneOrder) {
    Room room{"pager-order"};
    // From A to G these moves give C, B, D, E, F, G, A. With E, F and G parked, the first set
    // stands as C, B, D, A: the start keeps the scene order, an exchange sorts by name.
    room.walls['C']->set_as_first_sibling();
    room.walls['A']->set_as_last_sibling();
    room.build("", true);
    room.frames(1);
    EXPECT_EQ(names(room.content), (std::vector<std::string>{"C", "B", "D", "A"}));
    room.sc->SwitchScreen();
    room.sc->SwitchScreen();
    EXPECT_EQ(names(room.content), (std::vector<std::string>{"A", "B", "C", "D"}));
}

TEST_F(PagerTest, PendingReturnsEndWithTheController) {
    room.delegate.clear();
    room.sc->Next();
    room.tree().destroy(&room.sc->node());
    room.frames(1);
    // The return was due at 0.3 s. With the controller gone, half a second brings no end notice,
    // and the arrows that the return would have shown stay hidden.
    room.seconds(0.5);
    EXPECT_EQ(room.delegate.notices, (std::vector<std::string>{"begin 0"}));
    EXPECT_FALSE(room.left->active_self());
}

TEST_F(PagerTest, ScreenMoveFadesOutAndInAndPlacesTheWall) {
    room.sc->InitScreen();
    // Copied before the move, which changes both positions. A is in view, so its place is the
    // centre; the checks at the end expect A and C to have traded places.
    const engine::Vec2 center = room.walls['A']->rect().anchored_position;
    const engine::Vec2 third = room.walls['C']->rect().anchored_position;
    room.sc->ScreenMove(2);
    EXPECT_EQ(room.sc->now_screen, 2);
    EXPECT_TRUE(room.sc->isFading);
    EXPECT_FALSE(room.left->active_self());

    std::vector<float> alphas;
    // Takes one sample a frame from the quad drawn last. The limit of 200 samples stops a fade
    // that goes on drawing without ever ending.
    while (room.sc->isFading) {
        room.frames(1);
        auto& quads = room.eng->overlay().quads();
        if (!quads.empty()) alphas.push_back(quads.back().a);
        ASSERT_LT(alphas.size(), 200u);
    }
    ASSERT_GT(alphas.size(), 20u);
    float peak = 0;
    for (float a : alphas) peak = std::max(peak, a);
    // The peak has a tolerance because no frame needs to fall exactly on full cover.
    EXPECT_NEAR(peak, 1.f, 0.06f);
    EXPECT_LT(alphas.front(), 0.1f);
    EXPECT_LT(alphas.back(), 0.1f);
    EXPECT_EQ(room.walls['C']->rect().anchored_position, (engine::Vec2{center.x, center.y}));
    EXPECT_EQ(room.walls['A']->rect().anchored_position, third);
    EXPECT_TRUE(room.sc->isMoveBtnEnable);
    EXPECT_TRUE(room.left->active_self());
    EXPECT_FALSE(room.bottom->active_self());
    EXPECT_EQ(room.sc->CompleteTransMoveHandler.size(), 0u);
}

TEST_F(PagerTest, AScreenMoveDuringAnotherIsIgnoredAndLeavesNoCallback) {
    room.sc->InitScreen();
    engine::LogCapture logs;
    room.sc->ScreenMove(2);
    room.frames(5);
    // The first move is five frames in and still fading. The refused call must leave the page and
    // the handler alone: the one entry counted below belongs to the first move.
    room.sc->ScreenMove(3);
    EXPECT_EQ(room.sc->now_screen, 2);
    EXPECT_EQ(room.sc->CompleteTransMoveHandler.size(), 1u);
    EXPECT_TRUE(logs.contains(engine::LogLevel::Warning, "ScreenMove"));
    for (int i = 0; i < 200 && room.sc->isFading; ++i) room.frames(1);
    EXPECT_FALSE(room.sc->isFading);
    EXPECT_EQ(room.sc->CompleteTransMoveHandler.size(), 0u);

    // Cut short by a deactivation, a move takes its callback with it, and
    // the next move runs.
    room.sc->ScreenMove(1);
    room.frames(2);
    room.sc->node().set_active(false);
    room.frames(2);
    room.sc->node().set_active(true);
    EXPECT_EQ(room.sc->CompleteTransMoveHandler.size(), 0u);
    room.sc->ScreenMove(3);
    EXPECT_EQ(room.sc->now_screen, 3);
    for (int i = 0; i < 200 && room.sc->isFading; ++i) room.frames(1);
    EXPECT_EQ(room.sc->CompleteTransMoveHandler.size(), 0u);
}

TEST_F(PagerTest, ScreenMoveOutsideTheSettingsChangesNothing) {
    engine::LogCapture logs;
    // Walls A to G take indices 0 to 6, so 7 is the first one outside. The call logs and leaves
    // without a fade or a page change.
    room.sc->ScreenMove(7);
    EXPECT_EQ(room.sc->now_screen, 0);
    EXPECT_FALSE(room.sc->isFading);
    EXPECT_TRUE(logs.contains("ScreenMove"));
}

TEST_F(PagerTest, MoveBtnInitRemovesOnlyTheHandlersAddedByCode) {
    auto* button = room.left->add_component<engine::Button>();
    int calls = 0;
    button->add_listener([&] { ++calls; });
    room.sc->MoveBtnShow();
    EXPECT_TRUE(room.sc->isMoveBtnEnable);
    room.sc->MoveBtnInit();
    EXPECT_EQ(button->on_click.listener_count(), 0u);
    EXPECT_FALSE(room.sc->isMoveBtnEnable);
    EXPECT_FALSE(room.left->active_self());
    EXPECT_FALSE(room.bottom->active_self());
}

TEST(Blocker, HidesHalfASecondAfterTheFirstShowingWhenShownAgainMeanwhile) {
    Room room{"bloker"};
    room.bloker->BlokerShow();
    room.seconds(0.3);
    EXPECT_TRUE(room.blokerNode->active_self());
    room.bloker->BlokerShow();
    // This is 0.48 s after the first showing, and the next step reaches 0.53 s. Had the second
    // call restarted the count, the blocker would stay until 0.8 s.
    room.seconds(0.18);
    EXPECT_TRUE(room.blokerNode->active_self());
    room.seconds(0.05);
    EXPECT_FALSE(room.blokerNode->active_self());
    // The count starts over at the next showing.
    room.bloker->BlokerShow();
    room.seconds(0.45);
    EXPECT_TRUE(room.blokerNode->active_self());
}

}  // namespace

namespace {

// The pager with a controller object: the blocker and the entrance ad.
class PagerWithControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Node* gcNode = room.tree().create_node("GameController", room.controller);
        gcNode->set_active(false);  // its own start is not under test here
        gc = gcNode->add_component<GameController>();
        gc->bloker = room.bloker;
        waitView = room.tree().create_node("WaitAdview", room.ui);
        waitView->set_active(false);
        wait = waitView->add_component<WaitAdview>();
        gc->WaitAdView = waitView;
        room.build("", true);
        // Linked after the build but before the first frame, so that the start already finds the
        // controller.
        room.sc->gameController = gc;
        room.frames(1);
    }
    Room room{"pager-gc"};
    GameController* gc = nullptr;
    engine::Node* waitView = nullptr;
    WaitAdview* wait = nullptr;
};

TEST_F(PagerWithControllerTest, PageChangesAndExchangesShowTheBlocker) {
    room.sc->Next();
    EXPECT_TRUE(room.blokerNode->active_self());
    room.seconds(0.6);
    EXPECT_FALSE(room.blokerNode->active_self());
    room.sc->SwitchScreen();
    EXPECT_TRUE(room.blokerNode->active_self());
}

TEST_F(PagerWithControllerTest, TheEntranceAdShowsOnTheFirstExchangeAndThenOnlyAfterTheLimit) {
    gc->ads_iriguti = 1;
    engine::LogCapture logs;
    room.sc->SwitchScreen();
    EXPECT_TRUE(waitView->active_self());
    EXPECT_TRUE(wait->isadtime);
    EXPECT_TRUE(logs.contains("入り口Ads表示します"));

    // Puts the view back by hand, as if the ad had ended; otherwise the next check could not tell
    // a new showing from the old one.
    wait->isadtime = false;
    waitView->set_active(false);
    room.eng->time().pass_real_time(10);
    room.sc->SwitchScreen();
    EXPECT_FALSE(waitView->active_self());
    EXPECT_TRUE(logs.contains("経過秒数 === 10"));

    // Counted from either earlier exchange, at least the limit has now passed: the limit plus 10 s
    // from the first, the limit from the second.
    room.eng->time().pass_real_time(MainController::IRIGUTI_LIMIT_SECOUND);
    room.sc->SwitchScreen();
    EXPECT_TRUE(waitView->active_self());
}

TEST_F(PagerWithControllerTest, NoEntranceAdWhileTheSwitchIsOff) {
    engine::LogCapture logs;
    room.sc->SwitchScreen();
    EXPECT_FALSE(waitView->active_self());
    // The elapsed-seconds line is missing too, so the switch is consulted before that line is
    // logged.
    EXPECT_FALSE(logs.contains("経過秒数"));
}

}  // namespace
