/*
 * Checks when the GameManager opens the waiting view, how it adds up time spent in the background,
 * and how it reports a finished page move to the walls and the window stack. A recorded pause and
 * the following return add whole seconds to total_sec; once the sum passes the limit and a video
 * is ready, the view opens and the sum starts again at zero. Ads are replaced by a recorder whose
 * videoReady flag the tests set. The page tests call the end-of-move handler directly and use
 * counting walls to see which one was told.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/data/sqlite_manager.h"
#include "engine/io/preference_store.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/scroll_rect.h"
#include "game/data/query_manager.h"
#include "game/flow/game_manager.h"
#include "game/flow/main_controller.h"
#include "game/promo/wait_adview.h"
#include "game/screens/abcdefg.h"
#include "game/screens/screen_controller.h"
#include "game/ui/upwin_controller.h"
#include "tests/game/flow_test_ads.h"
#include "tests/support/test_engine.h"

namespace {

// A wall that only counts how often it was told it came into view.
class CountingWall : public ABCDEFG {
public:
    // The base version is not called, so a notification changes nothing but the counter.
    void OnShowScreen() override { ++shown; }
    int shown = 0;
};

TEST(GameManagerLaunchAd, ShownOnlyWhenSwitchedOnAndAVideoIsReady) {
    struct Case {
        const char* what;
        // An empty value means the key is not written at all, so the manager has to read the
        // default of 9, which does not switch the ad on.
        std::optional<int> adsKidou;
        bool applyCheck;
        bool videoReady;
        bool opens;
    };
    for (Case c : {Case{"default 9", std::nullopt, false, true, false}, Case{"switched on", 1, false, true, true},
                   Case{"developer switch", 1, true, true, false}, Case{"no video", 1, false, false, false}}) {
        SCOPED_TRACE(c.what);
        // The launch check belongs to the manager's first frame, so each case needs a new engine
        // and a new manager.
        testing_support::TestEngine local{"gamemanager"};
        engine::install_audio(*local);
        flow_test::RecordingAds& localAds = flow_test::installRecordingAds();
        localAds.videoReady = c.videoReady;
        MainController::APPLY_CHECK = c.applyCheck;
        if (c.adsKidou) local->prefs().set_int("ADS_KIDOU", *c.adsKidou);
        engine::Node* view = local->tree().create_node("WaitAdview");
        view->add_component<WaitAdview>();
        // The view starts hidden, so finding it active after the frame means the manager opened
        // it.
        view->set_active(false);
        auto* gm = local->tree().create_node("GameManager")->add_component<GameManager>();
        gm->WaitAdView = view;
        engine::LogCapture log;
        local.frames(1);
        EXPECT_TRUE(log.contains("Game Start"));
        EXPECT_EQ(gm->ads_kidou, c.adsKidou.value_or(9));
        EXPECT_EQ(view->active_self(), c.opens);
        EXPECT_EQ(log.contains("インタースティシャル動画在庫なし"), !c.videoReady);
        // The switch is static and outlives the local engine, so it is cleared before the next
        // case or test.
        MainController::APPLY_CHECK = false;
    }
}

class GameManagerTest : public ::testing::Test {
protected:
    GameManagerTest() {
        engine::install_audio(*te);
        ads = &flow_test::installRecordingAds();
        auto& tree = te->tree();
        waitView = tree.create_node("WaitAdview");
        waitView->add_component<WaitAdview>();
        waitView->set_active(false);
        manager = tree.create_node("GameManager")->add_component<GameManager>();
        manager->WaitAdView = waitView;
    }
    // The fixture resets the static switch as well, so a test that ends early cannot pass it on.
    ~GameManagerTest() override { MainController::APPLY_CHECK = false; }

    bool waitViewOpened() const {
        // Both conditions are needed: an active node whose isadtime flag is not set does not count
        // as opened.
        return waitView->active_self() && waitView->get_component<WaitAdview>()->isadtime;
    }
    // Undoes both parts that waitViewOpened() looks at, so that the next opening can be told from
    // the last one.
    void closeWaitView() {
        waitView->get_component<WaitAdview>()->isadtime = false;
        waitView->set_active(false);
    }

    testing_support::TestEngine te{"gamemanager"};
    flow_test::RecordingAds* ads;
    engine::Node* waitView;
    GameManager* manager;
};

TEST_F(GameManagerTest, BecomesTheDelegateOfThePagerAndTheStack) {
    auto* pager = te->tree().create_node("ScreenController")->add_component<ScreenController>();
    auto* stack = te->tree().create_node("UpwinController")->add_component<UpwinController>();
    // Both components are disabled to keep their own start-up out of the test; the delegates are
    // set by the manager's first frame.
    pager->set_enabled(false);
    stack->set_enabled(false);
    manager->screenController = pager;
    manager->upwinController = stack;
    te.frames(1);
    EXPECT_EQ(pager->screenDelegate.get(), manager);
    EXPECT_EQ(stack->upwinDelegate.get(), manager);
}

TEST_F(GameManagerTest, ADatabaseWithoutItsTablesStillLeavesItTheDelegate) {
    engine::Node* db = te->tree().create_node("DB Manager");
    auto* sqlite = db->add_component<engine::SqliteManager>();
    auto* query = db->add_component<QueryManager>();
    // The manager is attached but no tables exist, so the first query throws and ends the
    // manager's start. The delegates therefore have to be set before the database is used, or page
    // and window events would reach nobody.
    query->dbManager = sqlite;
    auto* pager = te->tree().create_node("ScreenController")->add_component<ScreenController>();
    auto* stack = te->tree().create_node("UpwinController")->add_component<UpwinController>();
    pager->set_enabled(false);
    stack->set_enabled(false);
    manager->screenController = pager;
    manager->upwinController = stack;
    manager->queryManager = query;
    engine::LogCapture log;
    te.frames(1);
    EXPECT_TRUE(log.contains(engine::LogLevel::Exception, "no such table")) << "the start still fails";
    EXPECT_EQ(pager->screenDelegate.get(), manager);
    EXPECT_EQ(stack->upwinDelegate.get(), manager);
}

TEST_F(GameManagerTest, TheFirstFocusReturnWithoutAPauseCountsNothing) {
    te.frames(1);
    // A minute passes with no pause recorded, so there is no starting point to count from and the
    // sum must stay 0.
    te->time().pass_real_time(60);
    te->application_focus(true);
    EXPECT_EQ(manager->total_sec, 0);
    EXPECT_FALSE(waitViewOpened());
}

TEST_F(GameManagerTest, AnAbsenceLongerThanTheLimitOpensTheWaitView) {
    struct Case {
        double seconds;
        bool opens;
    };
    // The limit is 10 seconds and must be exceeded: 10 leaves the sum at 10 with the view closed,
    // while 11 opens it and sets the sum to 0.
    for (Case c : {Case{10, false}, Case{11, true}}) {
        SCOPED_TRACE(c.seconds);
        // Without this reset the second case would start at 10 and reach 21, and would no longer
        // test the edge at 11.
        manager->total_sec = 0;
        closeWaitView();
        te->background(c.seconds);
        EXPECT_EQ(waitViewOpened(), c.opens);
        EXPECT_EQ(manager->total_sec, c.opens ? 0 : 10);
    }
}

TEST_F(GameManagerTest, WithoutAVideoTheCountIsKeptAndALaterShortAbsenceTriesAgain) {
    ads->videoReady = false;
    te->background(8);
    // 8 and 5 make 13, which is over the limit of 10, but without a video the view stays closed
    // and the sum is kept. The later absence of one second makes 14 and opens it, although it is
    // short by itself.
    te->background(5);
    EXPECT_EQ(manager->total_sec, 13);
    EXPECT_FALSE(waitViewOpened());
    ads->videoReady = true;
    te->background(1);
    EXPECT_TRUE(waitViewOpened());
    EXPECT_EQ(manager->total_sec, 0);
    EXPECT_FALSE(manager->pause_time);
}

// A return counts only the time after a recorded pause, and that pause is
// spent by it: a later focus change without a pause adds nothing.
TEST_F(GameManagerTest, AFocusReturnWithoutAPauseDoesNotCountTheTimeSinceThePreviousReturn) {
    te->background(6);
    EXPECT_EQ(manager->total_sec, 6);
    EXPECT_FALSE(manager->pause_time);
    // Losing focus is not a pause and records no start time. If the spent pause were still there,
    // the next 30 seconds would be counted on top of the 6.
    te->application_focus(false);
    te->time().pass_real_time(30);
    te->application_focus(true);
    EXPECT_EQ(manager->total_sec, 6);
    EXPECT_FALSE(waitViewOpened());
}

TEST_F(GameManagerTest, PartSecondsOfAnAbsenceAreDropped) {
    // 4.9 seconds count as 4: the fraction is cut off, not rounded up to 5.
    te->background(4.9);
    EXPECT_EQ(manager->total_sec, 4);
}

TEST_F(GameManagerTest, ALowerStoredLimitOpensTheViewSooner) {
    te->prefs().set_float("PAUSE_LIMIT_SECOUND", 2.5f);
    engine::LogCapture log;
    // 3 seconds are over the stored 2.5 but far below the default of 10, so the view opens because
    // of the stored value. The message must print that limit as 2.5.
    te->background(3);
    EXPECT_TRUE(waitViewOpened());
    EXPECT_TRUE(log.contains("バックグラウンドに落ちて2.5秒経過したのでインステ動画を出す"));
}

// ------------------------------------------------- the end of a wall move

class EndOfMoveTest : public GameManagerTest {
protected:
    EndOfMoveTest() {
        auto& tree = te->tree();
        // Awake is held back until the nodes, the scroll content and the settings are in place, so
        // no component wakes up in a half-built scene.
        tree.suspend_awake(true);
        pager = tree.create_node("ScreenController")->add_component<ScreenController>();
        stack = tree.create_node("UpwinController")->add_component<UpwinController>();
        engine::Node* screen = tree.create_node("Screen");
        content = tree.create_node("Content", screen);
        evacuation = tree.create_node("Evacuation", screen);
        screen->add_component<engine::ScrollRect>()->content = content;
        for (const char* name : {"A", "B", "C", "D", "E", "F", "G"}) {
            engine::Node* wall = tree.create_node(name, content);
            // The walls are also kept in a list of their own, because parkSet() moves nodes out of
            // the content and their counters must still be reachable. Position in this list equals
            // position in the settings.
            walls.push_back(wall->add_component<CountingWall>());
            pager->settings.push_back({wall, name, ""});
        }
        tree.suspend_awake(false);
        manager->Screen = screen;
        manager->upwinController = stack;
    }

    void parkSet(std::initializer_list<const char*> names) {
        // Children are looked up under the content, so a name can be parked once per test. The
        // walls left there are the set in view.
        for (const char* name : names) content->find_child(name)->set_parent(evacuation);
    }
    std::vector<int> shownCounts() const {
        std::vector<int> out;
        for (auto* wall : walls) out.push_back(wall->shown);
        return out;
    }

    ScreenController* pager;
    UpwinController* stack;
    engine::Node* content;
    engine::Node* evacuation;
    std::vector<CountingWall*> walls;
};

TEST_F(EndOfMoveTest, WithTheFirstSetInViewThePageIsTheSetting) {
    parkSet({"E", "F", "G"});
    // With A to D in view the index is used as it is, so 2 is wall C, and no other wall may be
    // told.
    manager->OnEndTransMove(*pager, 2);
    EXPECT_EQ(stack->currentScreen, "C");
    EXPECT_EQ(shownCounts(), (std::vector<int>{0, 0, 1, 0, 0, 0, 0}));
}

TEST_F(EndOfMoveTest, WithTheSecondSetInViewPageZeroIsWallE) {
    parkSet({"A", "B", "C", "D"});
    // With E to G in view the index counts from E: page 0 is setting 4.
    manager->OnEndTransMove(*pager, 0);
    EXPECT_EQ(stack->currentScreen, "E");
    EXPECT_EQ(shownCounts(), (std::vector<int>{0, 0, 0, 0, 1, 0, 0}));
}

TEST_F(EndOfMoveTest, AnIndexOutsideTheSettingsChangesNothing) {
    parkSet({"A", "B", "C", "D"});
    stack->currentScreen = "A";
    // The second set has three walls, so 0 to 2 are valid. The shift by four would turn -1 into 3,
    // the parked wall D, so the result being a valid setting is not enough; 3 and 7 become 7 and
    // 11, past the last setting.
    for (int index : {-1, 3, 7}) {
        SCOPED_TRACE(index);
        manager->OnEndTransMove(*pager, index);
        EXPECT_EQ(stack->currentScreen, "A");
        EXPECT_EQ(shownCounts(), std::vector<int>(7, 0));
    }
}

}  // namespace
