#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "engine/core/guard.h"
#include "engine/data/database.h"
#include "tests/support/test_engine.h"

using engine::ActionScope;
using engine::Database;
using engine::Transaction;

namespace {

// Two connections on one file: `db` writes, `reader` sees only what is
// committed. Every commit of the process is counted.
class ActionTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.execute("CREATE TABLE t (k TEXT, v TEXT)");
        Database::set_commit_observer([this] {
            ++commits;
            return !refuse_next;
        });
    }
    void TearDown() override { Database::set_commit_observer({}); }

    void write(const std::string& k, const std::string& v) {
        Transaction t(db);
        db.execute("INSERT INTO t VALUES (?, ?)", k, v);
        t.commit();
    }
    int rows_seen() { return reader.query_value<int>("SELECT count(*) FROM t").value_or(-1); }

    testing_support::TempDir dir{"actions"};
    Database db{dir.path() / "a.db"};
    Database reader{dir.path() / "a.db"};
    int commits = 0;
    bool refuse_next = false;
};

TEST_F(ActionTest, WritesOfOneCallbackCommitOnceAtItsEnd) {
    engine::guarded("tap", [&] {
        write("item_fish_bait", "USED");
        write("d_water_tank", "feed_2");
        EXPECT_EQ(rows_seen(), 0) << "nothing is visible before the action ends";
        EXPECT_EQ(commits, 0);
    });
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(rows_seen(), 2);

    // Outside an action each transaction is its own commit, as before.
    write("a", "1");
    write("b", "2");
    EXPECT_EQ(commits, 3);
}

TEST_F(ActionTest, NestedCallbacksBelongToTheOutermostAction) {
    engine::guarded("frame hook", [&] {
        write("a", "1");
        // An inner callback that fails ends only itself.
        engine::guarded("signal", [&] {
            write("b", "2");
            throw std::runtime_error("inner");
        });
        write("c", "3");
    });
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(rows_seen(), 3);
}

TEST_F(ActionTest, ACallbackThatThrowsKeepsNothing) {
    engine::guarded("tap", [&] {
        write("item_keycase", "USED");
        throw std::runtime_error("the airplane key cannot be handed out");
    });
    EXPECT_EQ(rows_seen(), 0);
    EXPECT_EQ(commits, 0);
    engine::guarded_lazy([] { return std::string("update"); }, [&] {
        write("item_keycase", "USED");
        throw std::runtime_error("again");
    });
    EXPECT_EQ(rows_seen(), 0);

    engine::guarded("tap", [&] { write("x", "1"); });
    EXPECT_EQ(rows_seen(), 1);
}

TEST_F(ActionTest, ARefusedCommitUndoesTheWholeActionAndTheNextOneGoesOn) {
    refuse_next = true;
    engine::guarded("tap", [&] {
        write("item_keycase", "USED");
        write("item_airplane_key", "AVAILABLE");
    });
    EXPECT_EQ(rows_seen(), 0);
    EXPECT_EQ(db.query_value<int>("SELECT count(*) FROM t"), 0) << "the writer's own view is undone too";

    refuse_next = false;
    engine::guarded("tap", [&] { write("y", "1"); });
    EXPECT_EQ(rows_seen(), 1);
}

TEST_F(ActionTest, AnOwnTransactionCommitsByItselfAndTakesTheActionsLaterWrites) {
    std::optional<Transaction> seeding;
    engine::guarded("boot", [&] {
        seeding.emplace(db, Transaction::Scope::Own);
        db.execute("INSERT INTO t VALUES ('row', '1')");
        write("inside", "1");
    });
    EXPECT_EQ(commits, 0) << "the long transaction is still open";
    EXPECT_EQ(rows_seen(), 0);
    seeding->commit();
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(rows_seen(), 2);
}

TEST_F(ActionTest, ATransactionThatOutlivesItsActionCommitsWithItsEnd) {
    std::optional<Transaction> loading;
    engine::guarded("start", [&] {
        write("first", "1");
        loading.emplace(db);
        db.execute("INSERT INTO t VALUES ('later', '1')");
    });
    EXPECT_EQ(commits, 0);
    engine::guarded("next frame", [&] { write("meanwhile", "1"); });
    EXPECT_EQ(commits, 0);
    loading->commit();
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(rows_seen(), 3);
}

TEST_F(ActionTest, AConnectionClosedInsideAnActionKeepsWhatItWrote) {
    engine::guarded("restart", [&] {
        Database closing(dir.path() / "a.db");
        Transaction t(closing);
        closing.execute("INSERT INTO t VALUES ('dropped', '1')");
        t.commit();
    });
    EXPECT_EQ(rows_seen(), 1);
    EXPECT_FALSE(ActionScope::active());
}

TEST_F(ActionTest, CommitsAreLoggedAheadWithFullSync) {
    EXPECT_EQ(db.query_value<std::string>("PRAGMA journal_mode"), "wal");
    EXPECT_EQ(db.query_value<int>("PRAGMA synchronous"), 2);  // FULL
}

}  // namespace
