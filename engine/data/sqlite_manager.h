#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "engine/data/database.h"
#include "engine/reflect/class_binder.h"
#include "engine/scene/component.h"

namespace engine {

// The scene's handle on the game database: a component holding the
// process's one connection to <persistent data>/<databaseFile>, opened on
// first use. Every scene that names the same file shares the connection.
class SqliteManager : public Component {
public:
    // A plain file name inside the persistent data folder.
    std::string databaseFile = Database::default_file_name();

    // Raises DatabaseError when the file cannot be opened or the name
    // leaves the folder.
    Database& connection();
    std::filesystem::path path() const;
    // Lets go of the connection (it closes with its last holder); the next
    // connection() opens the file again.
    void close() { db_.reset(); }

    static void bind(ClassBinder<SqliteManager>& b);

private:
    std::shared_ptr<Database> db_;
};

}  // namespace engine
