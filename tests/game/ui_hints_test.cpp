/*
 * Drives the hint controller through its window, a small database and a replaceable ad back end,
 * and checks what the player sees and what is stored. The fixture builds the node tree and the
 * rows, runs a frame and then loads the hint text. A test that presses the watch button first
 * installs its own back end in the shared ad manager, which decides when and how the video
 * answers. Solving a step goes through the query manager, and the window takes it up at its next
 * opening.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/registration.h"
#include "engine/core/log.h"
#include "engine/data/sqlite_manager.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/data/query_manager.h"
#include "game/ui/hint_controller.h"
#include "services/ads/game_ad_manager.h"
#include "tests/game/flow_test_ads.h"
#include "tests/support/test_engine.h"

namespace {

// A video that answers only when the test says so.
struct PendingAds : GameAdManager::BackEnd {
    int videos = 0;
    // May be switched between presses, so one back end can refuse a request and accept the next.
    bool refuse = false;  // the request throws, as a bridge that refuses the call
    GameAdManager::Action success, fail;
    bool IsVideoAdAvaliable() override { return true; }
    void ShowRewardAd(GameAdManager::Action s, GameAdManager::Action f) override {
        // Counted before the refusal, so `videos` is the number of requests made, including those
        // that threw.
        ++videos;
        if (refuse) throw std::runtime_error("showVideoAd refused");
        // Kept without being called: the video stays under way until the test calls one of them. A
        // later request replaces both.
        success = std::move(s);
        fail = std::move(f);
    }
    void ShowInterstitial(GameAdManager::Action, GameAdManager::Action) override {}
    void ShowBanner() override {}
    void HideBanner() override {}
};

// A header row, then number and quoted text. The steps below use hints 1, 4 and 5, so rows 2 and 3
// belong to no step and would show up a lookup that counts steps instead of hint numbers.
const char* kHints = "no,\"全部解开了\"\n1,\"拿走软木塞\"\n2,\"打开瓶子\"\n3,\"第三步\"\n4,\"瓶子和信\"\n";

// The hint window as the play scene lays it out, the data service with a
// few objects and steps, and the hint controller started on them. The
// steps: the cork (hint 1), the bottle and the letter (both hint 4), the box
// (hint 5, which the hint text does not hold).
class HintTest : public ::testing::Test {
protected:
    // Runs once, before the first test's fixture is constructed and adds components.
    static void SetUpTestSuite() { app::register_all_types(); }

    HintTest() {
        auto& tree = te->tree();
        engine::Node* db = tree.create_node("DB Manager");
        auto* sqlite = db->add_component<engine::SqliteManager>();
        query = db->add_component<QueryManager>();
        query->dbManager = sqlite;
        auto& database = sqlite->connection();
        database.create_table<ObjectDataSource>();
        database.create_table<ProgressDataSource>();
        // The objects start in a state other than the clear_stat of their step, so no step is
        // solved yet and the cork's is current.
        for (auto [name, stat] : {std::pair{"item_cork", "NOT_AVAILABLE"}, {"item_bottle", "NOT_AVAILABLE"},
                                  {"item_letter", "NOT_AVAILABLE"}, {"a_box", "NOT_OPEN"}})
            database.execute("INSERT INTO ObjectDataSource (name_jp, name, stat, section_data, action_data, "
                             "trigger_data) VALUES ('', ?, ?, 'A', 'Get', '')",
                             std::string(name), std::string(stat));
        // is_hint starts at 9, which the tests read as still locked; a watched video turns it to
        // 1.
        for (auto [name, clear, hint] : {std::tuple{"item_cork", "AVAILABLE", 1}, {"item_bottle", "AVAILABLE", 4},
                                         {"item_letter", "AVAILABLE", 4}, {"a_box", "OPEN", 5}})
            database.execute("INSERT INTO ProgressDataSource (object_name, clear_stat, is_hint, isclear, hint_no) "
                             "VALUES (?, ?, 9, 9, ?)",
                             std::string(name), std::string(clear), hint);

        window = tree.create_node("HintWindow");
        engine::Node* front = tree.create_node("Front", window);
        // The innermost call runs first, giving Front/body/Scroll View/Viewport/Content. The
        // controller is handed the window but neither the text nor the button, so these names and
        // this nesting are part of the set-up.
        engine::Node* content = tree.create_node(
            "Content", tree.create_node("Viewport", tree.create_node("Scroll View", tree.create_node("body", front))));
        text = content->add_component<engine::Text>();
        engine::Node* hint = tree.create_node("Hint", window);
        engine::Node* box = tree.create_node("box", hint);
        watch = tree.create_node("yesbtn", box)->add_component<engine::Button>();
        tree.create_node("b4", tree.create_node("head", tree.create_node("bg", hint)))->add_component<engine::Button>();
        errWindow = tree.create_node("HintErrWindow");
        // Starts hidden, so that finding it active later shows that a failure opened it.
        errWindow->set_active(false);

        hints = tree.create_node("HintController")->add_component<HintController>();
        // The references are set before the first frame runs, since the controller starts on them;
        // the hint text follows once it has started.
        hints->HintWindow = window;
        hints->HintErrWindow = errWindow;
        hints->querymanager = query;
        te.frames(1);
        hints->CSVHintLoaded(kHints);
    }

    engine::Node* front() { return window->find("Front"); }
    engine::Node* box() { return window->find("Hint/box"); }
    // Both panels are checked in each state, so with both showing, or neither, the window counts
    // as neither locked nor unlocked.
    bool locked() { return box()->active_self() && !front()->active_self(); }
    bool unlocked() { return !box()->active_self() && front()->active_self(); }
    // Expects one of the four objects inserted above: front() on an empty result would be
    // undefined.
    int isHint(const std::string& object) {
        return db().query<ProgressDataSource>("SELECT is_hint FROM ProgressDataSource WHERE object_name = ?", object)
            .front()
            .is_hint;
    }
    engine::Database& db() { return query->dbManager->connection(); }
    void open() { hints->CsVHintLoadedMake(); }

    // Declared first, so the engine exists before the constructor body fills the pointers below,
    // which refer to things made in its tree.
    testing_support::TestEngine te{"hints"};
    QueryManager* query;
    engine::Node* window;
    engine::Node* errWindow;
    engine::Text* text;
    engine::Button* watch;
    HintController* hints;
};

TEST_F(HintTest, TheCurrentStepsHintIsCoveredUntilTheVideoAndThenShownAtOnce) {
    flow_test::RecordingAds& ads = flow_test::installRecordingAds();
    open();
    EXPECT_EQ(text->text, "拿走软木塞");
    EXPECT_TRUE(locked());
    watch->click();
    EXPECT_EQ(ads.videos, 1);
    EXPECT_TRUE(unlocked()) << "the text shows without reopening the window";
    EXPECT_EQ(text->text, "拿走软木塞");
    // Just the current step's row is stored as unlocked; the bottle, with another hint, keeps its
    // 9.
    EXPECT_EQ(isHint("item_cork"), 1);
    EXPECT_EQ(isHint("item_bottle"), 9);
}

TEST_F(HintTest, StepsSharingAHintUnlockTogether) {
    flow_test::installRecordingAds();
    // With the cork solved the bottle's step becomes current, and its hint is number 4.
    query->UpdObjectData("item_cork", "AVAILABLE");
    open();
    EXPECT_EQ(text->text, "瓶子和信");
    watch->click();
    // One video marks both rows with hint_no 4, though the bottle's step alone was current.
    EXPECT_EQ(isHint("item_bottle"), 1);
    EXPECT_EQ(isHint("item_letter"), 1);

    // The bottle solved: the letter's step is current, with the same hint,
    // already unlocked.
    query->UpdObjectData("item_bottle", "AVAILABLE");
    open();
    EXPECT_EQ(text->text, "瓶子和信");
    EXPECT_TRUE(unlocked());
}

TEST_F(HintTest, AStepSolvedWhileTheWindowIsClosedChangesTheNextOpening) {
    flow_test::installRecordingAds();
    open();
    watch->click();
    ASSERT_TRUE(unlocked());
    // Unlocking hint 1 does not carry over: the next step has hint 4, whose rows are still at 9,
    // so the window opens covered again.
    query->UpdObjectData("item_cork", "AVAILABLE");
    open();
    EXPECT_EQ(text->text, "瓶子和信");
    EXPECT_TRUE(locked());
}

TEST_F(HintTest, AFailedVideoShowsTheErrorWindowAndStoresNothing) {
    flow_test::RecordingAds& ads = flow_test::installRecordingAds();
    ads.videoReady = false;
    open();
    watch->click();
    EXPECT_TRUE(errWindow->active_self());
    EXPECT_TRUE(locked());
    // The step stays at 9, so the player can try the video again.
    EXPECT_EQ(isHint("item_cork"), 9);
    hints->HintErrWindowClose();
    EXPECT_FALSE(errWindow->active_self());
}

TEST_F(HintTest, TheWatchButtonIgnoresPressesWhileAVideoIsUnderWay) {
    auto pending = std::make_unique<PendingAds>();
    // Taken before the pointer is moved into the manager, which owns the back end from then on;
    // the test uses the reference to answer and to count.
    PendingAds& ads = *pending;
    GameAdManager::Instance().set_back_end(std::move(pending));
    open();
    watch->click();
    // The first request has not been answered yet, so this press must not reach the back end.
    watch->click();
    EXPECT_EQ(ads.videos, 1);
    EXPECT_TRUE(hints->videoUnderWay());
    ads.fail();
    EXPECT_FALSE(hints->videoUnderWay());
    // A failure releases the button as well, so this press makes the second request.
    watch->click();
    EXPECT_EQ(ads.videos, 2);
    ads.success();
    EXPECT_TRUE(unlocked());
}

TEST_F(HintTest, AVideoRequestTheAdServiceRefusesShowsTheErrorWindowAndFreesTheButton) {
    auto pending = std::make_unique<PendingAds>();
    PendingAds& ads = *pending;
    GameAdManager::Instance().set_back_end(std::move(pending));
    open();
    ads.refuse = true;
    // In place before the press, because the refusal is logged during the click itself; the
    // exception must not come out of click().
    engine::LogCapture log;
    watch->click();
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "showVideoAd refused"));
    EXPECT_TRUE(errWindow->active_self());
    EXPECT_FALSE(hints->videoUnderWay());
    ads.refuse = false;
    watch->click();
    // Two, because the refused request was counted too.
    EXPECT_EQ(ads.videos, 2);
    ads.success();
    EXPECT_TRUE(unlocked());
}

// A video whose answer never comes holds the button no longer than the next
// opening of the window, and not past the real-time limit.
TEST_F(HintTest, AVideoThatNeverAnswersFreesTheButtonOnReopeningAndAfterTheLimit) {
    auto pending = std::make_unique<PendingAds>();
    PendingAds& ads = *pending;
    GameAdManager::Instance().set_back_end(std::move(pending));
    open();
    watch->click();
    ASSERT_TRUE(hints->videoUnderWay());
    // Opening the window again gives up the unanswered request, so the next press starts a new
    // one.
    open();
    EXPECT_FALSE(hints->videoUnderWay());
    watch->click();
    EXPECT_EQ(ads.videos, 2);

    // The limit runs from the second request. One second short of it the button is still held and
    // the press is ignored; 1.5 seconds more bring it to half a second past the limit.
    te.seconds(HintController::VideoAnswerLimitSeconds - 1);
    watch->click();
    EXPECT_EQ(ads.videos, 2);
    te.seconds(1.5);
    EXPECT_FALSE(hints->videoUnderWay());
    watch->click();
    EXPECT_EQ(ads.videos, 3);
    ads.success();
    EXPECT_TRUE(unlocked());
    EXPECT_FALSE(hints->videoUnderWay());
}

// The text asset is expected to cover every hint number; where it does not,
// the window shows nothing rather than another step's hint.
TEST_F(HintTest, AMissingOrShortHintRowShowsAnEmptyTextAndIsLogged) {
    // The first text has no row 4; the second has one, but without its text column.
    for (const char* csv : {"no,text\n1,\"拿走软木塞\"\n", "no,text\n1,a\n2,b\n3,c\n4\n"}) {
        SCOPED_TRACE(csv);
        query->UpdObjectData("item_cork", "AVAILABLE");
        // Reloads the full text each round, so the empty text below comes from this round's CSV
        // and not from the one before. Loading refreshes the shown text without open().
        hints->CSVHintLoaded(kHints);
        ASSERT_EQ(text->text, "瓶子和信");
        engine::LogCapture log;
        hints->CSVHintLoaded(csv);
        EXPECT_EQ(text->text, "");
        EXPECT_TRUE(log.contains(engine::LogLevel::Error, "ヒント番号「4」"));
    }
}

}  // namespace
