// First-start seeding of the whole room into an on-disk database with the
// program's durability, and the whole headless first start up to the title,
// beside the floor: the SQLite library's plain bulk insert of the same rows
// in one transaction, into a file with the same journal and sync settings.
// Prints each time and the floor's, each over the floor, the first start
// beside its target.
//
// The database goes to $ER_BENCH_DIR, else a folder beside this program
// (on the build's disk, so commits really reach the disk). Disk times vary
// from run to run: each figure is the median of five repetitions.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/game_settings.h"
#include "app/registration.h"
#include "bench/median_reporter.h"
#include "engine/data/database.h"
#include "engine/data/sqlite_manager.h"
#include "engine/engine.h"
#include "engine/io/archive_manager.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_tree.h"
#include "game/data/http_csv_loader.h"
#include "game/data/object_data_source.h"
#include "game/data/progress_data_source.h"

namespace fs = std::filesystem;

namespace {

fs::path bench_dir() {
    if (const char* dir = std::getenv("ER_BENCH_DIR")) return dir;
    return fs::read_symlink("/proc/self/exe").parent_path() / ("seeding-data-" + std::to_string(::getpid()));
}

// One engine for the run: the room's texts from the packaged archive, the
// database under its persistent folder.
struct Room {
    std::unique_ptr<engine::Engine> engine;
    std::string objectdata;
    std::string progress;
    fs::path db_file;

    Room() {
        open();
        if (!engine->archives().open("myresources")) throw std::runtime_error("no archive myresources");
        objectdata = engine->archives().read_text("myresources", "OBJECTDATA").value_or("");
        progress = engine->archives().read_text("myresources", "PROGRESS").value_or("");
        db_file = engine::Database::default_path(engine->paths());
        fs::create_directories(db_file.parent_path());
    }
    ~Room() {
        engine.reset();
        std::error_code ec;
        fs::remove_all(bench_dir(), ec);
    }

    // One engine at a time: the whole-start benchmark runs its own.
    void open() {
        if (engine) return;
        engine::EngineOptions options;
        options.paths.app_dir = ER_APP_DIR;
        options.paths.data_root = bench_dir();
        engine = std::make_unique<engine::Engine>(options);
    }

    void remove_database() const {
        for (const char* suffix : {"", "-journal", "-wal", "-shm"}) fs::remove(db_file.string() + suffix);
    }
};

Room& room() {
    static Room r;
    return r;
}

// Deleting last run's files leaves their metadata for the disk's next
// flush; without this the first commit timed would pay for it.
void settle_disk() {
    const fs::path dir = bench_dir();
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::syncfs(fd);
    ::close(fd);
}

// What the boot does on a first start: one transaction that creates both
// tables and fills them through the loader.
void BM_FirstStartSeeding(benchmark::State& state) {
    Room& r = room();
    r.open();
    for (auto _ : state) {
        state.PauseTiming();
        r.remove_database();
        settle_disk();
        engine::Node* node = r.engine->tree().create_node("DB Manager");
        auto* sqlite = node->add_component<engine::SqliteManager>();
        auto* loader = node->add_component<HttpCsvLoader>();
        loader->dbManager = sqlite;
        state.ResumeTiming();

        engine::Database& db = sqlite->connection();
        engine::Transaction transaction(db);
        db.drop_table<ObjectDataSource>();
        db.create_table<ObjectDataSource>();
        db.drop_table<ProgressDataSource>();
        db.create_table<ProgressDataSource>();
        loader->ViewCSV(r.objectdata, "ObjectDataSource");
        loader->ViewCSV(r.progress, "ProgressDataSource");
        transaction.commit();

        state.PauseTiming();
        r.engine->tree().destroy_immediate(node);
        state.ResumeTiming();
    }
}

// The whole headless first start, as the program runs it: the engine on a
// fresh data folder, the boot scene, and frames until the title is the
// active scene (seeding, the preference save and both scene loads).
void BM_HeadlessFirstStartToTitle(benchmark::State& state) {
    Room& r = room();
    r.engine.reset();
    static bool registered = false;
    if (!registered) {
        app::apply_game_settings();
        app::register_all_types();
    }
    registered = true;
    const fs::path data = bench_dir() / "first-start";
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(data);
        settle_disk();
        state.ResumeTiming();
        {
            engine::EngineOptions options;
            options.paths.app_dir = ER_APP_DIR;
            options.paths.data_root = data;
            engine::Engine e(options);
            app::install_systems(e);
            e.scenes().load_scene(e.scenes().build_list().front());
            int frames = 0;
            while (e.scenes().active_scene_name() != "TitleScene") {
                if (++frames > 600 || !e.fatal_message().empty()) {
                    state.SkipWithError("the first start did not reach the title");
                    break;
                }
                e.step(1.0 / 60);
            }
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}

std::vector<std::vector<std::string>> fields_of(const std::string& text, size_t count) {
    std::vector<std::vector<std::string>> rows;
    auto lines = HttpCsvLoader::SplitLines(text);
    for (size_t i = 1; i < lines.size(); ++i) {
        auto fields = HttpCsvLoader::SplitFields(lines[i]);
        if (fields.size() < count) continue;
        fields.resize(count);
        rows.push_back(fields);
    }
    return rows;
}

void check(int rc, sqlite3* db) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db));
}

// The floor: the library's fastest plain bulk insert of the same rows,
// already split, through two prepared statements in one transaction, with
// the durability the program's database has.
void BM_SqliteBulkInsertFloor(benchmark::State& state) {
    Room& r = room();
    const auto objects = fields_of(r.objectdata, 6);
    const auto steps = fields_of(r.progress, 5);
    for (auto _ : state) {
        state.PauseTiming();
        r.remove_database();
        settle_disk();
        state.ResumeTiming();

        sqlite3* db = nullptr;
        check(sqlite3_open(r.db_file.c_str(), &db), db);
        check(sqlite3_exec(db, engine::Database::write_settings(), nullptr, nullptr, nullptr), db);
        check(sqlite3_exec(db,
                           "BEGIN;"
                           "CREATE TABLE ObjectDataSource (id INTEGER PRIMARY KEY, name_jp TEXT, name TEXT, stat TEXT,"
                           " section_data TEXT, action_data TEXT, trigger_data TEXT);"
                           "CREATE TABLE ProgressDataSource (id INTEGER PRIMARY KEY, object_name TEXT, clear_stat TEXT,"
                           " is_hint INTEGER, isclear INTEGER, hint_no INTEGER);",
                           nullptr, nullptr, nullptr),
              db);
        auto insert = [db](const char* sql, const std::vector<std::vector<std::string>>& rows) {
            sqlite3_stmt* stmt = nullptr;
            check(sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr), db);
            for (const auto& row : rows) {
                for (size_t i = 0; i < row.size(); ++i)
                    sqlite3_bind_text(stmt, static_cast<int>(i + 1), row[i].data(), static_cast<int>(row[i].size()),
                                      SQLITE_STATIC);
                check(sqlite3_step(stmt), db);
                sqlite3_reset(stmt);
            }
            sqlite3_finalize(stmt);
        };
        insert("INSERT INTO ObjectDataSource (name_jp, name, stat, section_data, action_data, trigger_data)"
               " VALUES (?, ?, ?, ?, ?, ?)",
               objects);
        insert("INSERT INTO ProgressDataSource (object_name, clear_stat, is_hint, isclear, hint_no) VALUES (?, ?, ?, ?, ?)",
               steps);
        check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
        // Closing copies the log back into the file, which the seeding's
        // timing leaves out too.
        state.PauseTiming();
        sqlite3_close(db);
        state.ResumeTiming();
    }
    state.counters["rows"] = static_cast<double>(objects.size() + steps.size());
}

BENCHMARK(BM_FirstStartSeeding)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);
BENCHMARK(BM_SqliteBulkInsertFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);
BENCHMARK(BM_HeadlessFirstStartToTitle)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

// The whole first start may cost this many times the floor.
constexpr double kFirstStartTarget = 1.3;

// Prints the usual table, then the seeding's time and the floor's (the
// medians of their repetitions), and the one over the other.
class RatioReporter : public bench::MedianReporter {
public:
    void Finalize() override {
        MedianReporter::Finalize();
        const Run* seeding = figure("BM_FirstStartSeeding");
        const Run* floor = figure("BM_SqliteBulkInsertFloor");
        const Run* start = figure("BM_HeadlessFirstStartToTitle");
        if (!floor || floor->GetAdjustedRealTime() <= 0) return;
        // Each time in its benchmark's unit, as the table shows it.
        auto shown = [](const Run* run) {
            char text[64];
            std::snprintf(text, sizeof text, "%.2f %s", run->GetAdjustedRealTime(),
                          benchmark::GetTimeUnitString(run->time_unit));
            return std::string(text);
        };
        if (seeding)
            std::printf("first-start seeding %s / bulk-insert floor %s = %.2f\n", shown(seeding).c_str(),
                        shown(floor).c_str(), seeding->GetAdjustedRealTime() / floor->GetAdjustedRealTime());
        if (start)
            std::printf("headless first start to the title %s / bulk-insert floor %s = %.2f (target at most %.1f)\n",
                        shown(start).c_str(), shown(floor).c_str(),
                        start->GetAdjustedRealTime() / floor->GetAdjustedRealTime(), kFirstStartTarget);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
