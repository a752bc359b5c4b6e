/*
 * Tests HttpCsvLoader from its text rules up to ViewCSV, which turns a CSV text into table rows.
 * The text is split into lines, the header is dropped, and the fields of each line are cleaned and
 * inserted by position. The table name passed in selects both the table and the signal raised once
 * the rows are in. The fixture creates the two tables first and reads them back through the same
 * SqliteManager the loader uses.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/data/register_data_types.h"
#include "engine/data/sqlite_manager.h"
#include "engine/scene/scene_tree.h"
#include "game/data/http_csv_loader.h"
#include "game/data/object_data_source.h"
#include "game/data/progress_data_source.h"
#include "game/register_game_types.h"
#include "tests/support/test_engine.h"

namespace {

class LoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::register_data_types();
        register_game_types();
        auto* node = engine->tree().create_node("Loader");
        db = node->add_component<engine::SqliteManager>();
        loader = node->add_component<HttpCsvLoader>();
        loader->dbManager = db;
        db->connection().create_table<ObjectDataSource>();
        db->connection().create_table<ProgressDataSource>();
    }

    std::vector<ObjectDataSource> objects() {
        return db->connection().query<ObjectDataSource>("SELECT * FROM ObjectDataSource ORDER BY id");
    }
    std::vector<ProgressDataSource> steps() {
        return db->connection().query<ProgressDataSource>("SELECT * FROM ProgressDataSource ORDER BY id");
    }

    testing_support::TestEngine engine{"loader"};
    engine::SqliteManager* db = nullptr;
    HttpCsvLoader* loader = nullptr;
};

}  // namespace

TEST(HttpCsvLoaderRulesTest, CleanFieldRemovesOuterQuoteRunsOnly) {
    struct Case {
        const char* in;
        const char* out;
    };
    // A run of quotes is cut from each end, whatever its length: """a""" gives a, and a lone quote
    // gives nothing. Text of exactly two quotes is the exception and stays. Quotes inside the text
    // are left.
    for (auto [in, out] : {Case{"\"\"", "\"\""}, Case{"\"a\"", "a"}, Case{"\"\"\"a\"\"\"", "a"}, Case{"a\"b", "a\"b"},
                           Case{"\"a\"\"b\"", "a\"\"b"}, Case{" a ", " a "}, Case{"\" a\"", " a"}, Case{"\"", ""},
                           Case{"\"\"\"", ""}, Case{"@", "@"}, Case{"", ""}}) {
        SCOPED_TRACE(in);
        EXPECT_EQ(HttpCsvLoader::CleanField(in), out);
    }
}

TEST(HttpCsvLoaderRulesTest, LinesEndAtCrLfOrCrLf) {
    using Lines = std::vector<std::string>;
    // A line break ends a line and does not begin another: "a\n" is one line, "\n" is one empty
    // line. Blank lines are kept, unlike in CSVReader, so ViewCSV can meet them. A final comma
    // does begin an empty field.
    EXPECT_EQ(HttpCsvLoader::SplitLines(""), Lines{});
    EXPECT_EQ(HttpCsvLoader::SplitLines("a\r\nb\rc\nd"), (Lines{"a", "b", "c", "d"}));
    EXPECT_EQ(HttpCsvLoader::SplitLines("a\n"), (Lines{"a"}));
    EXPECT_EQ(HttpCsvLoader::SplitLines("a\n\nb\r\n\r\n"), (Lines{"a", "", "b", ""}));
    EXPECT_EQ(HttpCsvLoader::SplitLines("\n"), (Lines{""}));
    EXPECT_EQ(HttpCsvLoader::SplitFields("a,,b,"), (Lines{"a", "", "b", ""}));
}

TEST_F(LoaderTest, ObjectRowsGoInByPositionWithTheirFieldsCleaned) {
    int notified = 0;
    size_t rows_when_notified = 0;
    // The handler queries the table itself, so the count it takes is what a listener would find at
    // that moment.
    loader->ObjectCompleteInsertHandler.connect([&] {
        ++notified;
        rows_when_notified = objects().size();
    });
    // In the first row a@b""c"" loses only its last two quotes, since the pair before c is not at
    // an end. The second row has eight fields and the last two are ignored. The third ends in a
    // comma, which supplies its empty sixth field.
    loader->ViewCSV("name_jp,name,stat,section_data,action_data,trigger_data\r\n"
                    "\"箱\",\"\"\"box\"\"\",NOT_OPEN,A,Win,a@b\"\"c\"\"\r\n"
                    " sp , key ,\"\",B,Get,\"\",extra,fields\n"
                    "last,k3,s,C,Use,",
                    "ObjectDataSource");
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(rows_when_notified, 3u) << "every row is in before the notification";

    auto rows = objects();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].id, 1);
    EXPECT_EQ(rows[0].name_jp, "箱");
    EXPECT_EQ(rows[0].name, "box");
    EXPECT_EQ(rows[0].trigger_data, "a@b\"\"c") << "stored escaped; the outer quote run goes";
    EXPECT_EQ(rows[1].name_jp, " sp ") << "spaces stay";
    EXPECT_EQ(rows[1].name, " key ");
    EXPECT_EQ(rows[1].stat, "\"\"") << "exactly two quotes stay two quotes";
    EXPECT_EQ(rows[1].trigger_data, "\"\"");
    EXPECT_EQ(rows[2].id, 3);
    EXPECT_EQ(rows[2].trigger_data, "");
}

TEST_F(LoaderTest, StepRowsStoreTheirDigitsAsIntegers) {
    int notified = 0;
    loader->ProgressCompleteInsertHandler.connect([&] { ++notified; });
    loader->ObjectCompleteInsertHandler.connect([&] { ADD_FAILURE() << "wrong table notified"; });
    // The quoted "12" is cleaned to 12 before it is stored, and the INTEGER column then turns the
    // text into a number.
    loader->ViewCSV("object_name,clear_stat,is_hint,isclear,hint_no\nitem_cork,AVAILABLE,9,9,\"12\"\n", "ProgressDataSource");
    EXPECT_EQ(notified, 1);
    auto rows = steps();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].is_hint, 9);
    EXPECT_EQ(rows[0].hint_no, 12);
    // Reading into an int field could hide a value stored as text, so the storage type is asked
    // for in SQL.
    EXPECT_EQ(db->connection().query_value<int>("SELECT count(*) FROM ProgressDataSource WHERE isclear = 9 AND "
                                                "typeof(isclear) = 'integer' AND typeof(hint_no) = 'integer'"),
              1);
}

TEST_F(LoaderTest, HeaderOnlyAndShortLinesStillNotify) {
    struct Case {
        const char* what;
        std::string text;
        size_t rows;
        size_t skipped;
    };
    // A step needs five fields. a,OPEN,9,9 has four and is skipped with one log line, while the
    // row after it still goes in. The final line break adds no blank line, so the third case
    // counts one skip, not two.
    const std::vector<Case> cases = {
        {"header only", "object_name,clear_stat,is_hint,isclear,hint_no", 0, 0},
        {"empty text", "", 0, 0},
        {"blank line among the rows", "h\na,OPEN,9,9,1\n\nb,OPEN,9,9,2\n", 2, 1},
        {"too few fields", "h\na,OPEN,9,9\nb,OPEN,9,9,2", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The table lives for the whole test, so each case starts by emptying it.
        db->connection().execute("DELETE FROM ProgressDataSource");
        int notified = 0;
        auto token = loader->ProgressCompleteInsertHandler.connect([&] { ++notified; });
        engine::LogCapture log;
        loader->ViewCSV(c.text, "ProgressDataSource");
        // The handler refers to notified, which dies with this pass; left connected, it would
        // write to a dead variable in the next one.
        loader->ProgressCompleteInsertHandler.disconnect(token);
        EXPECT_EQ(notified, 1);
        EXPECT_EQ(steps().size(), c.rows);
        EXPECT_EQ(log.count("項目数が足りない行を読み飛ばしました"), c.skipped);
    }
}

TEST_F(LoaderTest, AnotherTableNameInsertsAndRaisesNothing) {
    int notified = 0;
    for (auto* signal : {&loader->ObjectCompleteInsertHandler, &loader->ProgressCompleteInsertHandler,
                         &loader->CompleteInsertHandler})
        signal->connect([&] { ++notified; });
    engine::LogCapture log;
    // Six fields would fit ObjectDataSource, so it is the table name that keeps this row out. The
    // text is still logged.
    loader->ViewCSV("h\na,b,c,d,e,f\n", "SaveDataSource");
    EXPECT_EQ(notified, 0);
    EXPECT_TRUE(objects().empty());
    EXPECT_TRUE(log.contains("ViewCSV === h\na,b,c,d,e,f\nsourcename === SaveDataSource"));
}

TEST_F(LoaderTest, DatabaseErrorsReachTheCaller) {
    db->connection().drop_table<ObjectDataSource>();
    EXPECT_THROW(loader->ViewCSV("h\na,b,c,d,e,f\n", "ObjectDataSource"), engine::DatabaseError);
}
