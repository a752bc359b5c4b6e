/*
 * Tests QueryManager against a small seeded database. Its reads return object rows, an object's
 * state or the next hint number; UpdObjectData sets a state and closes that object's lowest open
 * step in one transaction. Steps and objects are tied by name, and the hint search compares a
 * step's clear_stat with the object's current stat. Several tests change the tables by plain SQL
 * behind the manager's back, so its answers have to follow the database.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/data/register_data_types.h"
#include "engine/data/sqlite_manager.h"
#include "engine/scene/scene_tree.h"
#include "game/data/query_manager.h"
#include "game/register_game_types.h"
#include "tests/support/test_engine.h"

namespace {

// A small room: three objects on two walls and five solution steps.
class QueryManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::register_data_types();
        register_game_types();
        auto* node = engine->tree().create_node("DB Manager");
        auto* sqlite = node->add_component<engine::SqliteManager>();
        qm = node->add_component<QueryManager>();
        qm->dbManager = sqlite;
        db = &sqlite->connection();
        db->create_table<ObjectDataSource>();
        db->create_table<ProgressDataSource>();
        // Leaving SetUp without the commit at its end would undo every row inserted here.
        engine::Transaction fill(*db);
        // trigger_data is stored escaped: @ stands for a comma and a doubled quote for one quote,
        // so this reads back as x,y"z".
        object("箱", "box", "NOT_OPEN", "A", "Win", "x@y\"\"z\"\"");
        object("鍵", "item_red_key", "NOT_AVAILABLE", "A", "Get", "");
        // Shares its key with the row above but has another wall and state, so a test can tell the
        // first row from all rows of a name.
        object("鍵2", "item_red_key", "SHADOWED", "B", "Get", "");
        object("窓", "f_wall_switch_input_box", "NOT_OPEN", "B", "Win", "@@");
        // The trailing numbers are the ids the tests rely on, so the order of these calls matters.
        // A 9 means locked in is_hint and open in isclear; 1 means unlocked and closed. Steps 2
        // and 3 share hint 2.
        step("box", "OPEN", 9, 9, 1);             // 1
        step("item_red_key", "AVAILABLE", 9, 9, 2);  // 2
        step("f_wall_switch_input_box", "OPEN", 9, 9, 2);  // 3
        step("item_red_key", "USED", 9, 9, 3);       // 4
        step("box", "GONE", 9, 9, 4);                // 5
        fill.commit();
    }

    void object(const char* jp, const char* name, const char* stat, const char* section, const char* action,
                const char* trigger) {
        db->execute("INSERT INTO ObjectDataSource (name_jp, name, stat, section_data, action_data, trigger_data) "
                    "VALUES (?, ?, ?, ?, ?, ?)",
                    jp, name, stat, section, action, trigger);
    }
    void step(const char* object, const char* clear, int is_hint, int isclear, int hint_no) {
        db->execute("INSERT INTO ProgressDataSource (object_name, clear_stat, is_hint, isclear, hint_no) "
                    "VALUES (?, ?, ?, ?, ?)",
                    object, clear, is_hint, isclear, hint_no);
    }
    std::vector<int> open_steps() {
        std::vector<int> ids;
        for (auto& s : db->query<ProgressDataSource>("SELECT id FROM ProgressDataSource WHERE isclear = 9 ORDER BY id"))
            ids.push_back(s.id);
        return ids;
    }

    testing_support::TestEngine engine{"query"};
    engine::Database* db = nullptr;
    QueryManager* qm = nullptr;
};

}  // namespace

TEST_F(QueryManagerTest, WallRowsComeUnescapedTheFullListAsStored) {
    auto a = qm->GetObjectWithSection("A");
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[0].name, "box");
    EXPECT_EQ(a[0].name_jp, "箱");
    EXPECT_EQ(a[0].trigger_data, "x,y\"z\"");
    EXPECT_EQ(a[1].name, "item_red_key");
    EXPECT_EQ(qm->GetObjectWithSection("B")[1].trigger_data, ",,");
    EXPECT_TRUE(qm->GetObjectWithSection("a").empty()) << "sections compare exactly";

    auto all = qm->GetObjectWithNone();
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].id, 1);
    EXPECT_EQ(all[0].trigger_data, "x@y\"\"z\"\"");
    EXPECT_EQ(all[3].id, 4);
    // Unescaping happens on the returned rows; the table keeps the stored form.
    EXPECT_EQ(db->query_value<std::string>("SELECT trigger_data FROM ObjectDataSource WHERE id = 1"), "x@y\"\"z\"\"");
}

TEST_F(QueryManagerTest, StateOfTheFirstRowByNameEmptyWhenThereIsNone) {
    EXPECT_EQ(qm->GetObjectData("item_red_key"), "NOT_AVAILABLE");
    engine::LogCapture log;
    EXPECT_EQ(qm->GetObjectData("no_such_key"), "");
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "QueryManager/GetObjectData: （例外・通常）"));
    // Pasted into the query, this key would match every row and return a state.
    EXPECT_EQ(qm->GetObjectData("box' OR '1'='1"), "");
}

TEST_F(QueryManagerTest, EachStateWriteClosesTheObjectsNextOpenStepWhateverTheValue) {
    engine::LogCapture log;
    // The key has steps 2 and 4. NOT_OPEN is the clear_stat of neither, yet step 2 closes, because
    // the write takes the lowest open id without looking at the state. The next write closes step
    // 4 in the same way.
    qm->UpdObjectData("item_red_key", "NOT_OPEN");
    EXPECT_EQ(open_steps(), (std::vector<int>{1, 3, 4, 5}));
    EXPECT_EQ(db->query_value<int>("SELECT count(*) FROM ObjectDataSource WHERE stat = 'NOT_OPEN' AND "
                                   "name = 'item_red_key'"),
              2)
        << "every row of that name is written";
    qm->UpdObjectData("item_red_key", "AVAILABLE");
    EXPECT_EQ(open_steps(), (std::vector<int>{1, 3, 5}));
    qm->UpdObjectData("item_red_key", "USED");
    EXPECT_EQ(open_steps(), (std::vector<int>{1, 3, 5})) << "no open step left: the state alone is written";
    EXPECT_EQ(qm->GetObjectData("item_red_key"), "USED");

    // These three lines trace one call: write the state, look up the open steps by id, close the
    // first one found. They show bound values as literals and are matched as exact text, double
    // space included.
    EXPECT_TRUE(log.contains("**** UPD1 **** = UPDATE ObjectDataSource SET stat = 'NOT_OPEN' WHERE name = "
                             "'item_red_key'  value == NOT_OPEN"));
    EXPECT_TRUE(log.contains("**** SELECT2 **** = SELECT id FROM ProgressDataSource WHERE object_name = "
                             "'item_red_key' AND isclear = 9 ORDER BY id ASC"));
    EXPECT_TRUE(log.contains("**** UPD3 **** = UPDATE ProgressDataSource SET isclear = 1 WHERE object_name = "
                             "'item_red_key' AND id = 2"));
}

TEST_F(QueryManagerTest, AKeyWithoutARowStillClosesItsStep) {
    db->execute("DELETE FROM ObjectDataSource WHERE name = 'box'");
    // The state update matches no row, which is no error, and step 1 is closed all the same.
    qm->UpdObjectData("box", "OPEN");
    EXPECT_EQ(open_steps(), (std::vector<int>{2, 3, 4, 5}));
}

TEST_F(QueryManagerTest, AStateAndItsStepAreWrittenTogetherOrNotAtAll) {
    // The trigger fails the second of the two writes, when the state is already changed. That the
    // box is NOT_OPEN afterwards shows the rollback covers both.
    db->execute("CREATE TRIGGER no_steps BEFORE UPDATE ON ProgressDataSource BEGIN SELECT RAISE(ABORT, 'injected'); END");
    EXPECT_THROW(qm->UpdObjectData("box", "OPEN"), engine::DatabaseError);
    EXPECT_EQ(qm->GetObjectData("box"), "NOT_OPEN");
    EXPECT_EQ(open_steps(), (std::vector<int>{1, 2, 3, 4, 5}));
    db->execute("DROP TRIGGER no_steps");
    // The same call goes through once the trigger is gone, so the failure left the connection
    // usable.
    qm->UpdObjectData("box", "OPEN");
    EXPECT_EQ(qm->GetObjectData("box"), "OPEN");
}

TEST(QueryManagerMilestoneTest, FirstMatchOfKeyAndStateExactly) {
    struct Case {
        const char* key;
        const char* state;
        std::optional<std::string> milestone;
    };
    // Key and state must match letter for letter, case included. A key can have a milestone for
    // one state and not another: the red key has one for AVAILABLE but none for USED. The names do
    // not follow from the keys, as Denchi_AVAILABLE shows, so they are spelled out.
    for (const auto& [key, state, milestone] : {
             Case{"f_wall_switch_input_box", "OPEN", "WallSwich_OPEN"},
             Case{"f_swich_input_box", "OPEN", "Swich_OPEN"},
             Case{"item_red_key", "AVAILABLE", "RedKey_AVAILABLE"},
             Case{"item_red_key", "USED", std::nullopt},
             Case{"item_fishbone_parts", "AVAILABLE", "Denchi_AVAILABLE"},
             Case{"a_window_input_box", "OPEN", "Vila_OPEN"},
             Case{"item_airplane_key", "AVAILABLE", "Airkey_AVAILABLE"},
             Case{"D_entrance_input_box", "OPEN", std::nullopt},
             Case{"d_entrance_input_box", "open", std::nullopt},
             Case{"b_floor", "clean", std::nullopt},
         }) {
        SCOPED_TRACE(std::string(key) + " " + state);
        EXPECT_EQ(QueryManager::MilestoneOf(key, state), milestone);
    }
    EXPECT_EQ(QueryManager::Milestones().size(), 16u);
}

TEST_F(QueryManagerTest, NextHintSkipsStepsAlreadyShowingTheirState) {
    // The box is NOT_OPEN and step 1 wants OPEN, so its hint number is next.
    EXPECT_EQ(qm->GetNoClearHintno(), 1);
    // A gimmick set the box directly: its step stays open but is passed over.
    db->execute("UPDATE ObjectDataSource SET stat = 'OPEN' WHERE name = 'box'");
    // Step 1 is met, so step 2 is next: it wants AVAILABLE and the key is not.
    EXPECT_EQ(qm->GetNoClearHintno(), 2);
    db->execute("UPDATE ProgressDataSource SET isclear = 1 WHERE id IN (2, 3, 4)");
    // Only steps 1 and 5 are open. Step 1 is met and step 5 wants GONE, so its hint 4 is returned.
    EXPECT_EQ(qm->GetNoClearHintno(), 4);
    db->execute("UPDATE ObjectDataSource SET stat = 'GONE' WHERE name = 'box'");
    EXPECT_EQ(qm->GetNoClearHintno(), 1) << "step 1 wants OPEN again";
    db->execute("UPDATE ProgressDataSource SET isclear = 1");
    // With no open step left the answer is 0, a number no step here uses.
    EXPECT_EQ(qm->GetNoClearHintno(), 0);
}

TEST_F(QueryManagerTest, HintsUnlockForEveryStepSharingTheNumber) {
    EXPECT_EQ(qm->GetProgressHint(2), 9);
    // The same 9 as for a locked hint, so a caller cannot tell the two apart.
    EXPECT_EQ(qm->GetProgressHint(99), 9) << "no step has it";
    engine::LogCapture log;
    qm->UpdProgressHint(2);
    EXPECT_TRUE(log.contains("UpdProgressHint query === UPDATE ProgressDataSource SET is_hint = 1 WHERE hint_no = 2"));
    EXPECT_EQ(qm->GetProgressHint(2), 1);
    EXPECT_EQ(db->query_value<int>("SELECT count(*) FROM ProgressDataSource WHERE is_hint = 1"), 2);
    qm->UpdProgressHint(99);
    EXPECT_EQ(db->query_value<int>("SELECT count(*) FROM ProgressDataSource WHERE is_hint = 1"), 2);
}

TEST_F(QueryManagerTest, DatabaseErrorsReachTheCaller) {
    db->drop_table<ProgressDataSource>();
    EXPECT_THROW(qm->GetNoClearHintno(), engine::DatabaseError);
    // The state is written before the missing table is touched, so the check below depends on the
    // rollback.
    EXPECT_THROW(qm->UpdObjectData("box", "OPEN"), engine::DatabaseError);
    EXPECT_EQ(qm->GetObjectData("box"), "NOT_OPEN") << "the failed write left nothing behind";
    qm->dbManager = nullptr;
    EXPECT_THROW(qm->GetObjectWithNone(), engine::DatabaseError);
}
