#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "engine/data/database.h"
#include "engine/data/sqlite_manager.h"

// What the boot finds in the game database before it trusts the preference
// "CREATETABLE". The seeding marks the file (its user_version) inside its
// own transaction, so a marked file whose two tables are filled is a seeded
// room whatever became of the preference file.
class RoomDatabase {
public:
    enum class State {
        Seeded,    // marked, both tables filled
        Filled,    // both tables filled, no mark (seeded by an older build)
        Unseeded,    // no file, or a table missing or empty
        Damaged,     // not a database, or its header or pages are damaged
        Busy,        // another program holds the file ("database is locked")
        Unreadable,  // the file cannot be opened or read (permissions, I/O)
    };
    struct Finding {
        State state;
        std::string detail;  // what was missing or what failed
    };

    static constexpr int SeededMark = 1;

    // Opens the database through `db` and looks; never throws. Only a file
    // that is no database, fails the integrity check or lacks a table or its
    // rows is a case for a fresh seeding; a busy or unreadable file is
    // neither damaged nor empty. A damaged file's connection is let go,
    // ready to be moved aside.
    static Finding Inspect(engine::SqliteManager& db);
    // Inside the seeding transaction, after both tables are filled.
    static void MarkSeeded(engine::Database& db);
    // Lets go of the connection and moves the file, with its journal, out of
    // the way of a fresh seeding: the new name, or none (logged) when the
    // file could not be moved.
    static std::optional<std::filesystem::path> MoveAside(engine::SqliteManager& db);
};
