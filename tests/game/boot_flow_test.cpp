// First start, later starts, restart and the failure paths of the boot scene,
// each run on a data folder of its own as the program would see it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/registration.h"
#include "engine/core/log.h"
#include "engine/data/database.h"
#include "engine/data/register_data_types.h"
#include "engine/register_engine_types.h"
#include "engine/io/archive_manager.h"
#include "engine/io/file_system.h"
#include "engine/io/preference_store.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_tree.h"
#include "game/data/http_csv_loader.h"
#include "game/data/object_data_source.h"
#include "game/data/progress_data_source.h"
#include "game/flow/main_controller.h"
#include "game/register_game_types.h"
#include "tests/support/test_engine.h"

namespace fs = std::filesystem;
using engine::Database;
using engine::LogCapture;
using testing_support::TestEngine;

namespace {

// Fixture for the boot scenes. A test's engines, its direct Database connections and its
// PreferenceStore readers share state through files below `data`, so a test can prepare or damage
// a room, start an engine on it and then inspect what was stored. `data` is a member, so it
// outlives the engines and connections that a test body holds as locals.
class BootTest : public ::testing::Test {
protected:
    // The whole program's types: the title the boot hands over to is made of
    // the engine's widgets, and the boot scene carries the publisher's bootstrap.
    static void SetUpTestSuite() { app::register_all_types(); }

    fs::path db_file() const { return data.path() / "persistent" / "escape-room.db"; }

    // A failing ASSERT in here leaves this helper alone: the failure is recorded, but the calling
    // test carries on with its next statement.
    static void boot(TestEngine& e) { ASSERT_TRUE(e->scenes().load_scene_immediately("BootScene")); }

    // A whole start: boot, then a few frames.
    void start(int frames = 3) {
        // The engine is a local, so it is gone when start() returns. Callers can then edit the
        // database or the preference file without a running engine holding either.
        TestEngine e(data.path());
        boot(e);
        e.frames(frames);
        EXPECT_EQ(e->scenes().active_scene_name(), "TitleScene");
    }

    // Gives -1 for a missing table, which keeps "never created or rolled back" apart from "created
    // but empty", which is 0. The name is pasted into the SQL because a table name cannot be a
    // bound parameter, so pass literals.
    int count(const char* table) {
        Database db(db_file());
        if (!db.table_exists(table)) return -1;
        return *db.query_value<int>(std::string("SELECT count(*) FROM ") + table);
    }

    // Reads the file through a store of its own instead of asking the engine, so a value that was
    // set but not saved does not show up. As has_key is checked first, the fallback text never
    // stands for a missing key; that case is nullopt.
    std::optional<std::string> stored_pref(const std::string& key) {
        engine::PreferenceStore file(data.path() / "preferences.json");
        if (!file.has_key(key)) return std::nullopt;
        return file.get_string(key, "<not a text>");
    }

    // Takes the text from the source tree, not from the archive that the boot opens, so the
    // expected rows do not pass through the archive code. The result is dereferenced unchecked:
    // the file has to exist.
    static std::string asset(const char* name) {
        return *engine::files::read_text(testing_support::source_dir() / "assets" / "myresources" / (std::string(name) + ".csv"));
    }

    // The database holds every row of the seeding texts, in their order.
    void expect_whole_room() {
        Database db(db_file());
        auto objects = db.query<ObjectDataSource>("SELECT * FROM ObjectDataSource ORDER BY id");
        auto lines = HttpCsvLoader::SplitLines(asset("OBJECTDATA"));
        // The text has one heading line more than the table has rows, so 74 objects need 75 lines.
        // The check is fatal because the loop below indexes lines[i + 1].
        ASSERT_EQ(objects.size() + 1, lines.size());
        for (size_t i = 0; i < objects.size(); ++i) {
            // The expected fields come from the loader class's own splitters. The comparison
            // therefore covers what was stored for a split line, not the splitting itself.
            auto f = HttpCsvLoader::SplitFields(lines[i + 1]);
            const auto& o = objects[i];
            // Ids have to run from 1 without gaps in the order of the text: the line after the
            // heading is id 1. Rows appended to older ones would break this even if their contents
            // matched.
            EXPECT_EQ(o.id, static_cast<int>(i + 1));
            // The parentheses around both vectors are needed: the preprocessor does not treat
            // braces as grouping, so the commas inside would split the macro's arguments.
            EXPECT_EQ((std::vector<std::string>{o.name_jp, o.name, o.stat, o.section_data, o.action_data, o.trigger_data}),
                      (std::vector<std::string>(f.begin(), f.begin() + 6)));
        }
        auto steps = db.query<ProgressDataSource>("SELECT * FROM ProgressDataSource ORDER BY id");
        lines = HttpCsvLoader::SplitLines(asset("PROGRESS"));
        ASSERT_EQ(steps.size() + 1, lines.size());
        for (size_t i = 0; i < steps.size(); ++i) {
            auto f = HttpCsvLoader::SplitFields(lines[i + 1]);
            const auto& s = steps[i];
            EXPECT_EQ(s.id, static_cast<int>(i + 1));
            // The numbers are turned back into text to be compared with the raw fields, so the
            // seeding text must use the plain form: a field "1" matches a stored 1, while "01"
            // would not.
            EXPECT_EQ((std::vector<std::string>{s.object_name, s.clear_stat, std::to_string(s.is_hint),
                                                std::to_string(s.isclear), std::to_string(s.hint_no)}),
                      (std::vector<std::string>(f.begin(), f.begin() + 5)));
        }
    }

    testing_support::TempDir data{"boot"};
};

}  // namespace

TEST_F(BootTest, FirstStartSeedsBothTablesBeforeTheTitle) {
    TestEngine e(data.path());
    LogCapture log;
    // -2 is a value that count() cannot return, so a handler that never ran is told apart from a
    // title that loaded without tables, which gives -1.
    int objects_at_title = -2, steps_at_title = -2;
    // Counting inside the signal records the tables as they are when the title is reported loaded.
    // Counts taken after the frames could not show that the seeding came first.
    e->scenes().loaded.connect([&](const std::string& name) {
        if (name != "TitleScene") return;
        objects_at_title = count("ObjectDataSource");
        steps_at_title = count("ProgressDataSource");
    });
    boot(e);
    // The frames are stepped singly to see both halves of the hand-over: after the first the load
    // is requested but the boot scene is still active, after the second the title is there.
    e.frames(1);
    EXPECT_EQ(e->scenes().active_scene_name(), "BootScene");
    EXPECT_TRUE(e->scenes().load_pending()) << "the title loads at the frame update after the seeding";
    e.frames(1);
    EXPECT_EQ(e->scenes().active_scene_name(), "TitleScene");
    EXPECT_EQ(objects_at_title, 74);
    EXPECT_EQ(steps_at_title, 55);

    EXPECT_EQ(e->prefs().get_string("CREATETABLE"), "YES");
    EXPECT_EQ(e->prefs().get_string("MUTESETTING"), "OFF");
    EXPECT_EQ(stored_pref("CREATETABLE"), "YES") << "saved, not only set";
    EXPECT_EQ(stored_pref("MUTESETTING"), "OFF");
    // Exactly one of each line is expected, so a seeding step that runs twice fails here even if
    // the tables end up right.
    for (const char* line : {"アセットバンドル読み込んだ", "ObjectDataSource Table 作成", "ProgressDataSource Table 作成",
                             "SyokaiSave", "isObjectdatasource インサート終了", "isProgressdatasource インサート終了"})
        EXPECT_EQ(log.count(line), 1u) << line;
    EXPECT_EQ(log.count_at_least(engine::LogLevel::Warning), 0u);
    expect_whole_room();
}

TEST_F(BootTest, LaterStartLoadsTheTitleAtOnceAndKeepsTheRoom) {
    start();
    // The edited row is a marker. Seeding again would put back the stat from the text, so finding
    // AVAILABLE after the second start shows that the room was kept.
    Database(db_file()).execute("UPDATE ObjectDataSource SET stat = 'AVAILABLE' WHERE name = 'item_cork'");

    TestEngine e(data.path());
    LogCapture log;
    boot(e);
    e.frames(1);
    EXPECT_TRUE(e->scenes().load_pending()) << "at the boot scene's first frame";
    e.frames(1);
    EXPECT_EQ(e->scenes().active_scene_name(), "TitleScene");
    // This fragment is common to the creation lines of both tables, so one check covers the two.
    EXPECT_FALSE(log.contains("Table 作成"));
    EXPECT_FALSE(log.contains("ViewCSV"));
    EXPECT_EQ(Database(db_file()).query_value<std::string>("SELECT stat FROM ObjectDataSource WHERE name = 'item_cork'"),
              "AVAILABLE");
    EXPECT_EQ(count("ObjectDataSource"), 74);
}

TEST_F(BootTest, RestartSeedsFreshTablesAndSetsTheSoundBackOn) {
    TestEngine e(data.path());
    LogCapture log;
    boot(e);
    e.frames(2);
    ASSERT_EQ(e->scenes().active_scene_name(), "TitleScene");

    // What the menu's restart leaves behind.
    {
        // The block closes this extra connection before the boot scene is loaded again in the same
        // engine.
        Database db(db_file());
        db.execute("UPDATE ObjectDataSource SET stat = 'AVAILABLE' WHERE name = 'item_cork'");
        db.drop_table<ObjectDataSource>();
        db.drop_table<ProgressDataSource>();
    }
    e->prefs().delete_key("CREATETABLE");
    // Set to ON first, so that the OFF expected below must come from the second boot and cannot be
    // left over from the first.
    e->prefs().set_string("MUTESETTING", "ON");
    boot(e);
    e.frames(2);
    EXPECT_EQ(e->scenes().active_scene_name(), "TitleScene");
    EXPECT_EQ(e->prefs().get_string("MUTESETTING"), "OFF");
    expect_whole_room();
    // The controller of the first boot lives on into the second, and the reloaded boot scene
    // brings another one. One must remain, or two would act as the single instance. The log
    // capture spans both boots, hence one archive line but two seeding lines.
    EXPECT_EQ(e->tree().find_objects_of_type<MainController>(true).size(), 1u) << "the boot scene's copy went";
    EXPECT_EQ(log.count("アセットバンドル読み込んだ"), 1u) << "the archive is opened once a run";
    EXPECT_EQ(log.count("SyokaiSave"), 2u);
}

TEST_F(BootTest, TheArchiveWaitChecksEveryTenthOfASecond) {
    TestEngine e(data.path());
    // The controller exists but has not had its first frame yet.
    MainController* main = MainController::Instance();
    // Disabling the controller before its first frame keeps the archive closed, which holds the
    // boot scene in its waiting loop for as long as the test likes.
    main->set_enabled(false);

    std::vector<double> waits;
    // Notes the engine's time for each waiting line. The sink refers to `waits` and `e` by
    // reference, so it has to be removed before those locals go.
    int sink = engine::Log::instance().add_sink([&](const engine::LogLine& line) {
        if (line.text.find("アセットバンドル未読み込み") != std::string::npos) waits.push_back(e->time().time());
    });
    LogCapture log;
    boot(e);
    e.seconds(0.45);
    EXPECT_EQ(e->scenes().active_scene_name(), "BootScene");
    EXPECT_FALSE(e->prefs().has_key("CREATETABLE"));
    EXPECT_EQ(count("ObjectDataSource"), -1) << "nothing is written before the archive is open";
    // Checks 0.1 s apart within 0.45 s can give five lines, at about 0, 0.1, 0.2, 0.3 and 0.4 s.
    // Four are enough here, as frame rounding may push the last one out.
    ASSERT_GE(waits.size(), 4u);
    // A check can only happen on a frame, so a gap may miss 0.1 s by up to one frame of 1/60 s,
    // about 0.017 s. The 1e-9 absorbs floating-point error.
    for (size_t i = 1; i < waits.size(); ++i) EXPECT_NEAR(waits[i] - waits[i - 1], 0.1, 1.0 / 60 + 1e-9);

    main->set_enabled(true);
    // Long enough for the next check, at most about 0.1 s away, and for the frames that seed the
    // room and load the title.
    e.seconds(0.25);
    engine::Log::instance().remove_sink(sink);
    EXPECT_EQ(e->scenes().active_scene_name(), "TitleScene");
    EXPECT_EQ(log.count("アセットバンドル読み込み済み"), 1u);
    EXPECT_EQ(e->tree().find_objects_of_type<MainController>(true).size(), 1u);
    expect_whole_room();
}

TEST_F(BootTest, AnUnknownFirstStartFlagSeedsAgain) {
    {
        TestEngine e(data.path());
        // A value that is neither absent nor YES. The boot has to treat it as a first start, warn
        // with the odd value in the line and overwrite it.
        e->prefs().set_string("CREATETABLE", "MAYBE");
        LogCapture log;
        boot(e);
        e.frames(2);
        EXPECT_EQ(e->scenes().active_scene_name(), "TitleScene");
        EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "MAYBE"));
        EXPECT_EQ(e->prefs().get_string("CREATETABLE"), "YES");
    }
    expect_whole_room();
}

TEST_F(BootTest, LeftoverTablesOfAnEarlierRunAreReplaced) {
    {
        Database db(db_file());
        db.create_table<ObjectDataSource>();
        // Three rows without a seeded mark or preference look like a half-made room. If the boot
        // added to the table instead of replacing it, there would be 77 rows and the texts would
        // be shifted by three ids.
        for (int i = 0; i < 3; ++i) db.execute("INSERT INTO ObjectDataSource (name, stat) VALUES ('half', 'X')");
    }
    start();
    expect_whole_room();
}

TEST_F(BootTest, ARunKilledDuringTheSeedingSeedsACompleteRoomNextTime) {
    // Output still buffered at the fork would be copied into the child and could be printed twice,
    // so it is flushed first. The engine is created in the child alone, so the parent shares no
    // open database with it.
    fflush(nullptr);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Killed between the object rows and the step rows.
        TestEngine e(data.path());
        // Called directly instead of through boot(), because an assertion failing in the child
        // would be recorded in the child's copy of the test state and never reach the parent.
        e->scenes().load_scene_immediately("BootScene");
        // Connected after the scene has loaded, since the loader comes with it, and before the
        // first frame, which runs the seeding. SIGKILL cannot be caught, so no destructor or
        // rollback code runs and the undoing rests on the database file alone.
        e->tree().find_object_of_type<HttpCsvLoader>()->ObjectCompleteInsertHandler.connect([] { raise(SIGKILL); });
        e.frames(3);
        // Reached if the signal did not fire. The child then ends normally, which the parent
        // reports as "not killed", and _exit keeps it from running the rest of the test program.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the run was not killed";
    EXPECT_FALSE(stored_pref("CREATETABLE"));
    // -1, not 0: creating the table belongs to the same transaction as its rows, so the table
    // itself is gone too.
    EXPECT_EQ(count("ObjectDataSource"), -1) << "the half-done seeding is undone";

    start();
    expect_whole_room();
    EXPECT_EQ(stored_pref("CREATETABLE"), "YES");
}

TEST_F(BootTest, AFailedSeedingStoresNothingAndTheNextStartSeeds) {
    {
        TestEngine e(data.path());
        LogCapture log;
        boot(e);
        // Between the object rows and the step rows the step table goes
        // missing, so the step inserts fail.
        auto* loader = e->tree().find_object_of_type<HttpCsvLoader>();
        // The drop goes through the loader's own connection because the new tables are not
        // committed yet; a separate connection would neither see them nor get the write lock.
        loader->ObjectCompleteInsertHandler.connect(
            [loader] { loader->dbManager->connection().drop_table<ProgressDataSource>(); });
        // Far more frames than a good start needs, so a title load that came late would still be
        // caught.
        e.frames(30);
        EXPECT_EQ(e->scenes().active_scene_name(), "BootScene") << "no title on a half-seeded room";
        EXPECT_TRUE(log.contains(engine::LogLevel::Error, "初期データを作成できませんでした"));
        EXPECT_FALSE(e->prefs().has_key("CREATETABLE"));
    }
    EXPECT_EQ(count("ObjectDataSource"), -1);
    start();
    expect_whole_room();
}

TEST_F(BootTest, TheSeededMarkTakesTheLaterStartPathWhenThePreferenceIsLost) {
    start();
    // user_version is a number kept in the database file itself. It is stored together with the
    // rows, so it still tells that the seeding was completed when the preference file does not.
    EXPECT_EQ(Database(db_file()).query_value<int>("PRAGMA user_version"), 1) << "marked with the rows";
    Database(db_file()).execute("UPDATE ObjectDataSource SET stat = 'AVAILABLE' WHERE name = 'item_cork'");
    {
        // Edited while no engine runs, so no live store can write the old key back. Only the flag
        // is lost; the rows and the mark stay.
        engine::PreferenceStore file(data.path() / "preferences.json");
        file.delete_key("CREATETABLE");
        ASSERT_TRUE(file.save());
    }
    TestEngine e(data.path());
    LogCapture log;
    boot(e);
    e.frames(1);
    EXPECT_TRUE(e->scenes().load_pending()) << "at the boot scene's first frame";
    e.frames(1);
    EXPECT_EQ(e->scenes().active_scene_name(), "TitleScene");
    EXPECT_FALSE(log.contains("SyokaiSave"));
    // The boot repairs the preference from the mark and says so with a warning. The checks after
    // it show that the key reached the file and that the edited row survived.
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "CREATETABLE = YES を書き戻します"));
    EXPECT_EQ(stored_pref("CREATETABLE"), "YES");
    EXPECT_EQ(Database(db_file()).query_value<std::string>("SELECT stat FROM ObjectDataSource WHERE name = 'item_cork'"),
              "AVAILABLE");
}

TEST_F(BootTest, WithTheFlagSetADamagedDatabaseIsMovedAsideAndSeededAfresh) {
    struct Case {
        const char* what;
        // A plain function pointer: the lambdas below convert to it because they capture nothing,
        // so the path is handed in as a parameter.
        void (*damage)(const fs::path& db);
        bool movedAside;
    };
    for (const Case& c : {
             // With the file gone there is nothing to keep, so this is the one case that must
             // leave no ".damaged" file.
             Case{"missing", [](const fs::path& db) { fs::remove(db); }, false},
             Case{"not a database",
                  [](const fs::path& db) { engine::files::write_text(db, std::string(4096, 'x')); }, true},
             Case{"a table missing",
                  [](const fs::path& db) { Database(db).execute("DROP TABLE ProgressDataSource"); }, true},
             Case{"a table empty", [](const fs::path& db) { Database(db).execute("DELETE FROM ObjectDataSource"); },
                  true},
             Case{"a damaged page",
                  [](const fs::path& db) {
                      std::string bytes = *engine::files::read_text(db);
                      // The overwrite covers bytes 4096 to 8191, so the file must be at least 8192
                      // long. The first 4096 bytes, with the SQLite header, stay intact: the file
                      // still looks like a database and the damage lies further in.
                      ASSERT_GE(bytes.size(), 2 * 4096u);
                      bytes.replace(4096, 4096, std::string(4096, 'x'));
                      engine::files::write_text(db, bytes);
                  },
                  true},
         }) {
        SCOPED_TRACE(c.what);
        // The fixture's folder is made once per test, not once per case, so it is emptied here.
        // Otherwise a ".damaged" file from one case would be found by the next.
        fs::remove_all(data.path());
        start();
        c.damage(db_file());
        TestEngine e(data.path());
        LogCapture log;
        boot(e);
        e.frames(3);
        EXPECT_EQ(e->scenes().active_scene_name(), "TitleScene");
        EXPECT_TRUE(log.contains("SyokaiSave"));
        EXPECT_TRUE(log.contains("初期データを作成し直します"));
        EXPECT_EQ(fs::exists(db_file().string() + ".damaged"), c.movedAside);
        EXPECT_EQ(e->fatal_message(), "");
        expect_whole_room();
    }
}

// Only a file that is no database, is damaged or lacks a table or its rows
// is moved aside; one that another program holds, or that cannot be read,
// stops the start with a message and is left as it is.
TEST_F(BootTest, ABusyOrUnreadableDatabaseIsNeitherMovedAsideNorSeededOver) {
    start();
    {
        Database writer(db_file());
        writer.execute("UPDATE ObjectDataSource SET stat = 'AVAILABLE' WHERE name = 'item_cork'");
    }
    // Opens a new connection for each call and so sees committed data only. It is called after the
    // blocks below have closed theirs, as an exclusive holder would lock it out too.
    auto state_of_cork = [this] {
        return *Database(db_file()).query_value<std::string>("SELECT stat FROM ObjectDataSource WHERE name = 'item_cork'");
    };
    {
        // Another program in the middle of writing the file: the room's log
        // lets the boot read what was committed, and it goes on.
        Database writer(db_file());
        writer.execute("BEGIN IMMEDIATE");
        // USED is never committed. Finding AVAILABLE afterwards shows both that the rollback held
        // and that the boot did not seed over the room.
        writer.execute("UPDATE ObjectDataSource SET stat = 'USED' WHERE name = 'item_cork'");
        TestEngine e(data.path());
        boot(e);
        e.frames(3);
        EXPECT_EQ(e->scenes().active_scene_name(), "TitleScene") << e->fatal_message();
        writer.execute("ROLLBACK");
    }
    EXPECT_FALSE(fs::exists(db_file().string() + ".damaged"));
    EXPECT_EQ(state_of_cork(), "AVAILABLE");
    {
        // Another program that keeps the file to itself while it writes.
        Database holder(db_file());
        // With a write-ahead log, BEGIN EXCLUSIVE alone still lets readers in. The exclusive
        // locking mode is what shuts the boot out, and it must be set before the transaction
        // begins.
        holder.execute("PRAGMA locking_mode=EXCLUSIVE");
        holder.execute("BEGIN EXCLUSIVE");
        holder.execute("UPDATE ObjectDataSource SET stat = 'USED' WHERE name = 'item_cork'");
        TestEngine e(data.path());
        LogCapture log;
        boot(e);
        e.frames(3);
        EXPECT_EQ(e->scenes().active_scene_name(), "BootScene");
        EXPECT_NE(e->fatal_message().find("is in use by another program"), std::string::npos) << e->fatal_message();
        EXPECT_NE(e->fatal_message().find("database is locked"), std::string::npos) << e->fatal_message();
        EXPECT_TRUE(e->tree().find("BootMessage")) << "said on the screen";
        EXPECT_FALSE(log.contains("SyokaiSave"));
        // In exclusive locking mode the end of the transaction does not release the file; closing
        // the connection at the end of this block does.
        holder.execute("ROLLBACK");
    }
    EXPECT_FALSE(fs::exists(db_file().string() + ".damaged"));
    EXPECT_EQ(state_of_cork(), "AVAILABLE") << "the room is as it was";
    EXPECT_EQ(stored_pref("CREATETABLE"), "YES");

    // A folder where the file should be cannot be read, nor moved for a file.
    fs::path file = db_file();
    fs::rename(file, file.string() + ".kept");
    fs::create_directories(file);
    {
        TestEngine e(data.path());
        boot(e);
        e.frames(3);
        EXPECT_NE(e->fatal_message().find("cannot be read"), std::string::npos) << e->fatal_message();
        EXPECT_NE(e->fatal_message().find("restore " + file.string()), std::string::npos) << e->fatal_message();
    }
    EXPECT_TRUE(fs::is_directory(file));
    EXPECT_FALSE(fs::exists(file.string() + ".damaged"));
    // Removes a folder only if it is empty and throws otherwise, so this also shows that the boot
    // put nothing inside. The path must be free before the real file can be renamed back.
    fs::remove(file);
    fs::rename(file.string() + ".kept", file);

    // The room is there for the next start.
    TestEngine e(data.path());
    boot(e);
    e.frames(3);
    EXPECT_EQ(e->scenes().active_scene_name(), "TitleScene");
    EXPECT_EQ(state_of_cork(), "AVAILABLE");
}

TEST_F(BootTest, AMissingArchiveOrSeedingTextStopsTheBoot) {
    struct Case {
        const char* what;
        std::vector<const char*> members;  // empty: no archive at all
        const char* log;
    };
    for (const Case& c : {Case{"no archive", {}, "アセットバンドル「myresources」"},
                          Case{"no OBJECTDATA", {"PROGRESS"}, "「OBJECTDATA」"},
                          Case{"no PROGRESS", {"OBJECTDATA"}, "「PROGRESS」"}}) {
        SCOPED_TRACE(c.what);
        // Each case gets a program folder of its own with the scenes copied in, so that the
        // archive can be left out or incomplete. That is why the engine is built from explicit
        // options here instead of through TestEngine.
        testing_support::TempDir app{"app"};
        testing_support::TempDir run{"run"};
        fs::copy(testing_support::app_dir() / "scenes", app.path() / "scenes", fs::copy_options::recursive);
        if (!c.members.empty()) {
            fs::create_directories(app.path() / "src");
            for (const char* m : c.members)
                fs::copy(testing_support::source_dir() / "assets" / "myresources" / (std::string(m) + ".csv"),
                         app.path() / "src" / (std::string(m) + ".csv"));
            // Packing "." from inside src stores the members without a leading folder. The archive
            // is written one level above, so it does not pack itself.
            std::string command = "cmake -E chdir \"" + (app.path() / "src").string() + "\" cmake -E tar cf \"" +
                                  (app.path() / "myresources.zip").string() + "\" --format=zip .";
            ASSERT_EQ(std::system(command.c_str()), 0);
        }
        engine::EngineOptions options;
        options.paths.app_dir = app.path();
        options.paths.data_root = run.path();
        engine::Engine e(options);
        LogCapture log;
        ASSERT_TRUE(e.scenes().load_scene_immediately("BootScene"));
        // Sixty frames give the boot ample time to go on to the title by mistake, including
        // through its repeated archive checks.
        e.step_frames(60);
        EXPECT_EQ(e.scenes().active_scene_name(), "BootScene");
        EXPECT_TRUE(log.contains(engine::LogLevel::Error, c.log));
        EXPECT_NE(e.fatal_message().find("The game cannot start"), std::string::npos) << "said on the screen";
        // rfind with start position 0 can match at the very beginning only, so this is a "starts
        // with" test.
        EXPECT_EQ(e.fatal_message().rfind("游戏无法启动", 0), 0u) << "in the game's language first";
        EXPECT_TRUE(e.tree().find("BootMessage"));
        EXPECT_FALSE(e.prefs().has_key("CREATETABLE"));
        EXPECT_FALSE(e.prefs().has_key("MUTESETTING"));
        fs::path db = run.path() / "persistent" / "escape-room.db";
        // Both outcomes are allowed: no file, or a file without the object table. Existence is
        // tested first so that a Database is opened only on a file that is there. With PROGRESS
        // missing, the objects could be read, yet they must not be stored either.
        EXPECT_TRUE(!fs::exists(db) || !Database(db).table_exists("ObjectDataSource"));
    }
}

TEST_F(BootTest, TheSystemShellReadsTheSeededDatabase) {
    if (std::system("sqlite3 -version > /dev/null 2>&1") != 0) GTEST_SKIP() << "no sqlite3 shell";
    start();
    // Reads the file with a program that shares none of the engine's code. The typeof conditions
    // count only rows whose three numbers are stored as integers; one stored as text would bring
    // the second result below 55.
    std::string command = "sqlite3 -readonly \"" + db_file().string() +
                          "\" \"SELECT count(*) FROM ObjectDataSource;"
                          " SELECT count(*) FROM ProgressDataSource WHERE typeof(is_hint) = 'integer'"
                          " AND typeof(isclear) = 'integer' AND typeof(hint_no) = 'integer';"
                          " SELECT id, name_jp, stat FROM ObjectDataSource WHERE name = 'g_bathtub';"
                          " SELECT max(hint_no) FROM ProgressDataSource;\"";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_TRUE(pipe);
    std::string out;
    char buffer[256];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    EXPECT_EQ(pclose(pipe), 0);
    // One line per result in the order of the SELECTs: 74 objects, 55 steps, the row with id 73
    // with its columns joined by the shell's default "|", and the highest hint number.
    EXPECT_EQ(out, "74\n55\n73|浴槽|g_bathtub_1\n34\n");
}
