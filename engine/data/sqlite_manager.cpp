/*
 * Opens the scene's database on first use and keeps a share in the connection until close().
 */
#include "engine/data/sqlite_manager.h"

#include "engine/engine.h"

namespace engine {

namespace {

// Refuses names such as "..", "a/b.db" or an empty one, which would not name a file directly in
// the folder.
bool plain_file_name(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

}  // namespace

std::filesystem::path SqliteManager::path() const {
    return Engine::current().paths().persistent_data() / databaseFile;
}

Database& SqliteManager::connection() {
    // A changed databaseFile is checked and used only after close().
    if (!db_) {
        if (!plain_file_name(databaseFile))
            throw DatabaseError("database file name \"" + databaseFile + "\" is not a plain file name");
        db_ = Database::shared(path());
    }
    return *db_;
}

void SqliteManager::bind(ClassBinder<SqliteManager>& b) { b.field("databaseFile", &SqliteManager::databaseFile); }

}  // namespace engine
