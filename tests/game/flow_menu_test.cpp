/*
 * Drives the in-game menu through its opening, closing and button paths in a small hand-built
 * scene. Opening it after enough counted play raises the wait-ad view; the sound switch writes a
 * preference; the restart forgets a key, drops two tables and shuts off input. The menu's first
 * frame has to find a complete tree, so the scene is built first, and each test runs the first
 * opening before it checks the menu.
 */
#include <gtest/gtest.h>

#include "app/registration.h"
#include "engine/data/sqlite_manager.h"
#include "engine/io/preference_store.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/button.h"
#include "game/data/query_manager.h"
#include "game/flow/game_controller.h"
#include "game/flow/menu.h"
#include "game/promo/wait_adview.h"
#include "tests/game/flow_test_ads.h"
#include "tests/support/test_engine.h"

namespace {

// The parts of the play scene the menu finds at its first frame: the
// coordinator, the wait-ad view, the data service and the input events.
class MenuScene {
public:
    MenuScene() {
        app::register_all_types();
        auto& tree = te->tree();
        events = tree.create_node("EventSystem");
        engine::Node* controller = tree.create_node("Controller");
        gc = tree.create_node("GameController", controller)->add_component<GameController>();
        gc->EventSystemObj = events;
        engine::Node* utili = tree.create_node("Utili");
        engine::Node* db = tree.create_node("DB Manager", utili);
        sqlite = db->add_component<engine::SqliteManager>();
        db->add_component<QueryManager>()->dbManager = sqlite;
        // The restart drops these two tables, so they have to exist for its success path.
        sqlite->connection().create_table<ObjectDataSource>();
        sqlite->connection().create_table<ProgressDataSource>();

        engine::Node* ui = tree.create_node("UI");
        waitView = tree.create_node("WaitAdview", ui);
        waitView->add_component<WaitAdview>();
        waitView->set_active(false);
        window = tree.create_node("MenuWindow", ui);
        menu = window->add_component<Menu>();
        gc->MenuWindow = window;
        auto button = [&](const char* name, engine::Node* parent) {
            return tree.create_node(name, parent)->add_component<engine::Button>();
        };
        soundOn = &button("SoundonBtn", window)->node();
        soundOff = &button("SoundoffBtn", window)->node();
        menu->RetryBtn = button("RetryBtn", window);
        engine::Node* confirm = tree.create_node("HajimekaraWindow", window);
        menu->HajimekaraWindow = confirm;
        menu->RetryOK = button("RetryOK", confirm);
        menu->RetryNG = button("RetryNG", confirm);
        // Hidden until the controller opens it, so the menu's first frame comes after the nodes it
        // looks for have been created.
        window->set_active(false);
        ads = &flow_test::installRecordingAds();
    }

    // The first opening runs the menu's first frame.
    void firstOpening() {
        gc->MenuWindowShow();
        te.frames(1);
    }
    void close() { gc->MenuWindowClose(); }
    void open() { gc->MenuWindowShow(); }
    std::optional<std::string> storedPref(const std::string& key) {
        // Opens a second store on the saved file, so a value set in memory but not saved does not
        // show. The key is checked first; the fallback text therefore cannot stand for a missing
        // key.
        engine::PreferenceStore file(te.data_root() / "preferences.json");
        if (!file.has_key(key)) return std::nullopt;
        return file.get_string(key, "<not a text>");
    }
    bool tableExists(const char* table) {
        // sqlite_master is SQLite's own list of its schema, so a dropped table gives a count of 0.
        return sqlite->connection().query_value<int>("SELECT count(*) FROM sqlite_master WHERE name = ?",
                                                      std::string(table)) == 1;
    }

    // Owns the tree that the node and component pointers below lead into; they are good for as
    // long as it lives.
    testing_support::TestEngine te{"menu"};
    engine::Node* events;
    GameController* gc;
    engine::SqliteManager* sqlite;
    engine::Node* waitView;
    engine::Node* window;
    engine::Node* soundOn;
    engine::Node* soundOff;
    Menu* menu;
    flow_test::RecordingAds* ads;
};

class MenuTest : public ::testing::Test, public MenuScene {};

// With the default limits (10 s over 3 openings) the play between closing
// the menu and opening it again is summed; the first opening counts nothing.
TEST(MenuAd, NeedsTheCountedPlayTimeAndOpenings) {
    struct Case {
        double play;  // seconds between each close and the next opening
        int openings;
        bool shown;
    };
    // Both limits must be met. 4 s three times gives 12 s and passes; 3 s three times gives 9 s
    // and fails; 10 s twice has the time but too few openings; 2 s five times lands on exactly 10
    // s, which is enough.
    for (const Case& c : {Case{4, 3, true}, Case{4, 2, false}, Case{3, 3, false}, Case{10, 2, false},
                          Case{2, 5, true}}) {
        SCOPED_TRACE(std::to_string(c.play) + " s x " + std::to_string(c.openings));
        // Built anew for each case, since counts left by an earlier one would carry over.
        MenuScene fresh;
        fresh.te.seconds(30);  // before the first opening: not counted
        fresh.firstOpening();
        EXPECT_EQ(fresh.menu->showcnt, 0);
        EXPECT_EQ(fresh.menu->total_sec, 0);
        for (int i = 0; i < c.openings; ++i) {
            fresh.close();
            fresh.te.seconds(c.play);
            fresh.open();
        }
        EXPECT_EQ(fresh.waitView->active_self(), c.shown);
        EXPECT_EQ(fresh.waitView->get_component<WaitAdview>()->isadtime, c.shown);
        if (c.shown) {
            EXPECT_EQ(fresh.menu->showcnt, 0) << "the counts start again";
            EXPECT_EQ(fresh.menu->total_sec, 0);
        }
    }
}

TEST_F(MenuTest, WithoutAReadyVideoTheCountsAreKept) {
    ads->videoReady = false;
    firstOpening();
    engine::LogCapture log;
    for (int i = 0; i < 3; ++i) {
        close();
        te.seconds(4);
        open();
    }
    EXPECT_FALSE(waitView->active_self());
    EXPECT_TRUE(log.contains("インタースティシャル動画在庫なし"));
    // Three openings with 4 s each stay counted, so once a video is ready the next opening, at 13
    // s and four openings, shows the view without starting over.
    EXPECT_EQ(menu->showcnt, 3);
    EXPECT_EQ(menu->total_sec, 12);
    ads->videoReady = true;
    close();
    te.seconds(1);
    open();
    EXPECT_TRUE(waitView->active_self());
}

TEST_F(MenuTest, TheSoundSwitchPressedTwiceComesBackToWhereItWas) {
    firstOpening();
    EXPECT_TRUE(soundOn->active_self());
    EXPECT_FALSE(soundOff->active_self());
    // This first press mutes: the key holds "ON" for mute, while the button then shown is the one
    // for sound off.
    soundOn->get_component<engine::Button>()->click();
    EXPECT_EQ(te->prefs().get_string("MUTESETTING"), "ON");
    EXPECT_EQ(storedPref("MUTESETTING"), "ON") << "saved, not only set";
    EXPECT_FALSE(soundOn->active_self());
    EXPECT_TRUE(soundOff->active_self());
    soundOff->get_component<engine::Button>()->click();
    EXPECT_EQ(storedPref("MUTESETTING"), "OFF");
    EXPECT_TRUE(soundOn->active_self());
    EXPECT_FALSE(soundOff->active_self());
}

TEST_F(MenuTest, TheRestartForgetsTheTablesFirstDropsBothAndBlocksInput) {
    te->prefs().set_string("CREATETABLE", "YES");
    te->prefs().set_int("THUTORIAL_SYOKAI", 1);
    te->prefs().set_int("THUTORIAL_BOTTLE", 1);
    // Saved up front, so the key is in the file and its later absence there proves that the
    // restart wrote the change.
    te->prefs().save();
    firstOpening();
    menu->RetryBtn->click();
    EXPECT_TRUE(menu->HajimekaraWindow->active_self());
    engine::LogCapture log;
    menu->RetryOK->click();

    EXPECT_FALSE(te->prefs().has_key("CREATETABLE"));
    EXPECT_EQ(storedPref("CREATETABLE"), std::nullopt) << "the store is saved before the tables go";
    // The file is read afresh, so the flags are checked as stored and not as held in memory.
    engine::PreferenceStore stored(te.data_root() / "preferences.json");
    EXPECT_EQ(stored.get_int("THUTORIAL_SYOKAI"), 1) << "the tutorial flags are kept";
    EXPECT_EQ(stored.get_int("THUTORIAL_BOTTLE"), 1);
    EXPECT_FALSE(tableExists("ObjectDataSource"));
    EXPECT_FALSE(tableExists("ProgressDataSource"));
    EXPECT_TRUE(log.contains("ObjectDataSource 削除完了"));
    EXPECT_TRUE(log.contains("ProgressDataSource 削除完了"));
    EXPECT_FALSE(events->active_self()) << "no tap may reach the dropped tables";
    EXPECT_FALSE(menu->RetryOK->is_interactable());
    EXPECT_FALSE(menu->RetryNG->is_interactable());
    te.seconds(0.5);
    EXPECT_FALSE(events->active_self()) << "input stays blocked through the fade";
}

TEST_F(MenuTest, ATableThatCannotBeDroppedIsLoggedAndTheOtherStillGoes) {
    // Dropping the table beforehand makes the menu's own drop fail, with no need for a fake
    // database.
    sqlite->connection().execute("DROP TABLE ObjectDataSource");
    firstOpening();
    engine::LogCapture log;
    menu->RetryOK->click();
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "「ObjectDataSource」を削除できませんでした"));
    EXPECT_FALSE(tableExists("ProgressDataSource"));
    EXPECT_FALSE(te->prefs().has_key("CREATETABLE"));
}

}  // namespace
