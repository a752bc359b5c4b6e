/*
 * Sorts the game database file into one of the boot's states, marks it as seeded, or moves it out
 * of the way. Inspect goes from the cheapest question to the deepest: file, header, pages, then
 * tables, and the first failure decides. Failed checks of header or pages close the connection,
 * while a missing or empty table leaves it open.
 */
#include "game/data/room_database.h"

#include "engine/core/log.h"
#include "engine/io/file_system.h"
#include "game/data/object_data_source.h"
#include "game/data/progress_data_source.h"

namespace {

// Empty when the table is there with a row; else what is wrong with it.
template <class Record>
std::string tableProblem(engine::Database& db) {
    const std::string& name = engine::table_of<Record>().table_name();
    if (!db.table_exists(name)) return "no table " + name;
    // Reads at most one row, so the size of the table does not matter; no value means no row.
    if (!db.query_value<int64_t>("SELECT 1 FROM " + engine::Database::quote_identifier(name) + " LIMIT 1"))
        return "the table " + name + " is empty";
    return {};
}

}  // namespace

RoomDatabase::Finding RoomDatabase::Inspect(engine::SqliteManager& db) {
    try {
        std::filesystem::path file = db.path();
        // Asked before connecting, because SQLite can create a missing file when it opens one.
        if (!engine::files::exists(file)) return {State::Unseeded, "no database file " + file.string()};
        engine::Database& connection = db.connection();
        // The first read of the header: a file that is no database fails here.
        int mark = connection.query_value<int>("PRAGMA user_version").value_or(0);
        std::string integrity = connection.query_value<std::string>("PRAGMA quick_check(1)").value_or("");
        if (integrity != "ok") {
            db.close();
            return {State::Damaged, "the integrity check says: " + integrity};
        }
        std::string problem = tableProblem<ObjectDataSource>(connection);
        if (problem.empty()) problem = tableProblem<ProgressDataSource>(connection);
        if (!problem.empty()) return {State::Unseeded, problem};
        // The mark counts only once both tables have rows: a marked file with an empty table has
        // already returned Unseeded.
        return {mark == SeededMark ? State::Seeded : State::Filled, {}};
    } catch (const engine::DatabaseError& e) {
        db.close();
        if (e.busy()) return {State::Busy, e.what()};
        if (e.damaged()) return {State::Damaged, e.what()};
        return {State::Unreadable, e.what()};
    } catch (const std::exception& e) {
        db.close();
        return {State::Unreadable, e.what()};
    }
}

void RoomDatabase::MarkSeeded(engine::Database& db) {
    db.execute("PRAGMA user_version = " + std::to_string(SeededMark));
}

std::optional<std::filesystem::path> RoomDatabase::MoveAside(engine::SqliteManager& db) {
    db.close();
    std::filesystem::path file = db.path();
    auto aside = engine::files::move_aside(file);
    // If the main file stays, its journals must stay with it, so they are not touched.
    if (!aside) return std::nullopt;
    // A journal left beside the new file would be played back into it.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        std::filesystem::path companion = file.string() + suffix;
        if (engine::files::exists(companion)) engine::files::move_aside(companion);
    }
    return aside;
}
