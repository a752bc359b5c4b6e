/*
 * Drives Database and SqliteManager against real SQLite files. A record type describes its columns
 * once in table(); create_table builds the table from that, and query fills records back by column
 * name. The fixture gives each of its tests a temporary folder, and the tests open the database
 * themselves. Transactions undo their writes unless committed, and shared() hands out one
 * connection per file. The last test reaches its connection through components in a scene tree.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/database.h"
#include "engine/data/register_data_types.h"
#include "engine/data/sqlite_manager.h"
#include "engine/scene/scene_tree.h"
#include "tests/support/test_engine.h"

using engine::Database;
using engine::DatabaseError;
using engine::Transaction;

namespace {

// The defaults -1 and "unset" are values no test here inserts, so a field still holding one was
// not filled by the query.
struct Thing {
    int id = 0;
    std::string label;
    int count = -1;
    double weight = -1;
    std::string note = "unset";

    // The order of the calls is the order of the table's columns, which the first test checks.
    static void table(engine::TableBinder<Thing>& t) {
        t.name("Thing")
            .primary_key("id", &Thing::id)
            .column("label", &Thing::label)
            .column("count", &Thing::count)
            .column("weight", &Thing::weight)
            .column("note", &Thing::note);
    }
};

class DatabaseTest : public ::testing::Test {
protected:
    testing_support::TempDir dir{"db"};
    // Built from dir, so it must be declared after it. Nothing here creates sub: opening the
    // database has to.
    std::filesystem::path file = dir.path() / "sub" / "test.db";
};

}  // namespace

TEST_F(DatabaseTest, TableFromRecordTypedQueryByColumnName) {
    Database db(file);
    db.create_table<Thing>();
    db.create_table<Thing>();  // kept as it is

    std::vector<std::string> columns;
    for (auto& row : db.query<Thing>("SELECT name AS label FROM pragma_table_info('Thing') ORDER BY cid"))
        columns.push_back(row.label);
    EXPECT_EQ(columns, (std::vector<std::string>{"id", "label", "count", "weight", "note"}));

    // Text bound into an INTEGER column is stored as an integer.
    db.execute("INSERT INTO Thing (label, count, weight, note) VALUES (?, ?, ?, ?)", "a", "9", 1.5, "n");
    db.execute("INSERT INTO Thing (label, count) VALUES (?, ?)", "b", 2);
    EXPECT_EQ(db.query_value<std::string>("SELECT typeof(count) FROM Thing WHERE id = 1"), "integer");

    auto all = db.query<Thing>("SELECT * FROM Thing ORDER BY id");
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].id, 1);
    EXPECT_EQ(all[0].count, 9);
    EXPECT_DOUBLE_EQ(all[0].weight, 1.5);
    EXPECT_EQ(all[1].id, 2);
    EXPECT_EQ(all[1].note, "unset") << "a NULL leaves the field at its default";

    // Columns not selected, and unknown columns, leave the record alone.
    auto some = db.query<Thing>("SELECT label, 42 AS unknown FROM Thing WHERE id = ?", 2);
    ASSERT_EQ(some.size(), 1u);
    EXPECT_EQ(some[0].label, "b");
    // Row 2 has id 2 and count 2, but neither was selected, so both fields keep their defaults 0
    // and -1.
    EXPECT_EQ(some[0].id, 0);
    EXPECT_EQ(some[0].count, -1);

    // Table-qualified columns map by their own name.
    auto joined = db.query<Thing>("SELECT Thing.count FROM Thing WHERE Thing.label = ?", "a");
    ASSERT_EQ(joined.size(), 1u);
    EXPECT_EQ(joined[0].count, 9);

    EXPECT_EQ(db.query_value<int>("SELECT count FROM Thing WHERE label = ?", "none"), std::nullopt);
    EXPECT_TRUE(db.table_exists("Thing"));
    db.drop_table<Thing>();
    EXPECT_FALSE(db.table_exists("Thing"));
}

TEST_F(DatabaseTest, ValuesAreBoundNeverPasted) {
    Database db(file);
    db.create_table<Thing>();
    // Pasted into the statement, this text would close the string literal and drop the table.
    const std::string nasty = "x'); DROP TABLE Thing; --\"";
    db.execute("INSERT INTO Thing (label) VALUES (?)", nasty);
    EXPECT_EQ(db.query_value<std::string>("SELECT label FROM Thing WHERE label = ?", nasty), nasty);
    EXPECT_TRUE(db.table_exists("Thing"));

    engine::Statement s = db.prepare("SELECT id FROM Thing WHERE label = ?");
    s.bind("it's");
    EXPECT_EQ(s.expanded_sql(), "SELECT id FROM Thing WHERE label = 'it''s'");
}

TEST_F(DatabaseTest, ErrorsRaiseWithTheStatement) {
    Database db(file);
    struct Case {
        const char* sql;
    };
    // A syntax error, a missing table and two statements in one call. The last is valid SQL, but
    // execute accepts a single statement.
    for (auto [sql] : {Case{"SELEC 1"}, Case{"SELECT * FROM Missing"}, Case{"SELECT 1; SELECT 2"}}) {
        SCOPED_TRACE(sql);
        try {
            db.execute(sql);
            ADD_FAILURE() << "no error";
        } catch (const DatabaseError& e) {
            EXPECT_NE(std::string(e.what()).find(sql), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(Database(dir.path() / "missing.db", Database::Mode::ReadOnly), DatabaseError);
}

TEST_F(DatabaseTest, TransactionsKeepAllOrNothingAndNest) {
    Database db(file);
    db.create_table<Thing>();
    // count(*) yields a row even for an empty table, so the optional can be dereferenced.
    auto count = [&] { return *db.query_value<int>("SELECT count(*) FROM Thing"); };
    {
        // The closing brace destroys t, and with no commit() before it the insert is rolled back.
        Transaction t(db);
        db.execute("INSERT INTO Thing (label) VALUES ('dropped')");
    }
    EXPECT_EQ(count(), 0) << "ended without commit: undone";

    {
        Transaction outer(db);
        db.execute("INSERT INTO Thing (label) VALUES ('outer')");
        {
            // Its end undoes what was written since it began; the row of outer stays, still
            // uncommitted.
            Transaction inner(db);
            db.execute("INSERT INTO Thing (label) VALUES ('inner')");
        }
        EXPECT_EQ(count(), 1) << "the inner one alone is undone";
        outer.commit();
    }
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(db.query_value<std::string>("SELECT label FROM Thing"), "outer");

    // What a committed transaction wrote is there for a new connection.
    Database other(file, Database::Mode::ReadOnly);
    EXPECT_EQ(other.query_value<int>("SELECT count(*) FROM Thing"), 1);
}

TEST_F(DatabaseTest, OneSharedConnectionPerFile) {
    auto a = Database::shared(file);
    // The same file spelled with an extra dot must find the same connection, so paths cannot be
    // compared as raw text.
    auto b = Database::shared(dir.path() / "sub" / "." / "test.db");
    EXPECT_EQ(a.get(), b.get());
    auto other = Database::shared(dir.path() / "other.db");
    EXPECT_NE(a.get(), other.get());
    // The connection closes with its last holder; the next one opens it again.
    std::weak_ptr<Database> watch = a;
    // watch does not keep the connection alive, so it expires once both a and b have let go.
    a.reset();
    b.reset();
    EXPECT_TRUE(watch.expired());
    EXPECT_NO_THROW(Database::shared(file)->execute("SELECT 1"));
}

TEST(SqliteManagerTest, OpensItsFileInThePersistentFolderOnFirstUse) {
    engine::register_data_types();
    testing_support::TestEngine engine("sqlite-manager");
    auto* a = engine->tree().create_node("A")->add_component<engine::SqliteManager>();
    auto* b = engine->tree().create_node("B")->add_component<engine::SqliteManager>();
    EXPECT_EQ(a->path(), engine::Database::default_path(engine->paths()));
    EXPECT_EQ(a->path(), engine->paths().persistent_data() / "escape-room.db");
    EXPECT_EQ(&a->connection(), &b->connection()) << "one connection for the process";
    EXPECT_TRUE(std::filesystem::exists(a->path()));

    // The name has to be a plain file name. Each try uses a new component and sets the name before
    // its first connection() call, since that call opens the file.
    for (const char* bad : {"../escape.db", "sub/x.db", ""}) {
        auto* c = engine->tree().create_node("C")->add_component<engine::SqliteManager>();
        c->databaseFile = bad;
        EXPECT_THROW(c->connection(), DatabaseError) << bad;
    }
}
