#include "engine/data/database.h"

#include <sqlite3.h>

#include <map>
#include <system_error>
#include <utility>

#include "engine/core/log.h"
#include "engine/platform/platform_identity.h"

namespace engine {

namespace {

std::function<bool()>& commit_observer() {
    static std::function<bool()> observer;
    return observer;
}

int on_commit(void*) {
    const std::function<bool()>& observer = commit_observer();
    return observer && !observer() ? 1 : 0;
}

constexpr const char* action_savepoint = "er_action";

}  // namespace

const char* Database::write_settings() { return "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"; }

void Database::set_commit_observer(std::function<bool()> observer) { commit_observer() = std::move(observer); }

Database::Database(const std::filesystem::path& file, Mode mode) : file_(file) {
    int flags = SQLITE_OPEN_READONLY;
    if (mode == Mode::ReadWrite) {
        flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        std::error_code ec;
        if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
        if (ec) throw DatabaseError("cannot create the folder of " + file.string() + ": " + ec.message());
    }
    if (int result = sqlite3_open_v2(file.c_str(), &db_, flags | SQLITE_OPEN_NOMUTEX, nullptr); result != SQLITE_OK) {
        std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        int code = db_ ? sqlite3_extended_errcode(db_) : result;
        sqlite3_close(db_);
        db_ = nullptr;
        throw DatabaseError("cannot open " + file.string() + ": " + message, code);
    }
    sqlite3_extended_result_codes(db_, 1);
    // Another program holding the file (a copy of the game on the same
    // folder, a database tool) is waited for a while before a statement
    // gives up with "database is locked".
    sqlite3_busy_timeout(db_, BusyTimeoutMs);
    sqlite3_commit_hook(db_, on_commit, nullptr);
    if (mode == Mode::ReadWrite) {
        // One sync per commit, in the log; the file itself is synced only
        // when the log is copied back. A file that is busy or no database
        // keeps its mode here: the first statement that needs it says why.
        sqlite3_exec(db_, write_settings(), nullptr, nullptr, nullptr);
    }
}

Database::~Database() {
    if (action_open_) {
        ActionScope::leave(*this);
        end_action(!action_over_ || action_keep_);
    }
    if (db_ && sqlite3_close(db_) != SQLITE_OK)
        log_error("cannot close " + file_.string() + ": " + sqlite3_errmsg(db_));
}

const std::string& Database::default_file_name() { return platform::app_file_names().database; }

std::filesystem::path Database::default_path(const AppPaths& paths) {
    return paths.persistent_data() / default_file_name();
}

std::shared_ptr<Database> Database::shared(const std::filesystem::path& file) {
    // Weak entries: the connection closes with its last holder (an engine
    // that ends, a test's data folder), and the next holder opens it again.
    static std::map<std::filesystem::path, std::weak_ptr<Database>> connections;
    std::error_code ec;
    // Different spellings of a path, such as data/./a.db and data/a.db, get the same key and so
    // the same connection.
    std::filesystem::path key = std::filesystem::weakly_canonical(std::filesystem::absolute(file, ec), ec);
    if (ec) key = file;
    if (auto live = connections[key].lock()) return live;
    auto db = std::make_shared<Database>(file);
    connections[key] = db;
    // Drops the entries of closed connections; the new one stays, since db still holds it.
    std::erase_if(connections, [](const auto& entry) { return entry.second.expired(); });
    return db;
}

Statement Database::prepare(std::string_view sql) { return Statement(db_, sql); }

bool Database::table_exists(std::string_view name) {
    return query_value<int64_t>("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?", name).has_value();
}

std::string Database::quote_identifier(std::string_view name) {
    std::string out = "\"";
    // An inner quote is doubled, so a"b becomes "a""b" and cannot end the identifier early.
    for (char c : name) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

void Database::join_action() {
    if (action_open_ || !ActionScope::active() || !sqlite3_get_autocommit(db_)) return;
    execute(std::string("SAVEPOINT ") + action_savepoint);
    action_open_ = true;
    action_over_ = false;
    ActionScope::join(*this);
}

void Database::action_ended(bool keep) {
    if (open_transactions_ > 0) {
        action_over_ = true;
        action_keep_ = keep;
        return;
    }
    end_action(keep);
}

void Database::transaction_finished() {
    if (--open_transactions_ == 0 && action_over_) end_action(action_keep_);
}

void Database::end_action(bool keep) {
    action_open_ = false;
    action_over_ = false;
    // After some errors SQLite has undone the whole transaction itself.
    if (sqlite3_get_autocommit(db_)) return;
    try {
        // The action's savepoint is the outermost: undoing it ends the
        // transaction without a commit.
        execute(keep ? std::string("RELEASE ") + action_savepoint : std::string("ROLLBACK"));
    } catch (const std::exception& e) {
        log_error("the changes of one action to " + file_.string() + " are lost: " + e.what());
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

Transaction::Transaction(Database& db, Scope scope)
    : db_(&db), name_("er_tx_" + std::to_string(db.next_savepoint_++)) {
    if (scope == Scope::Action) db.join_action();
    outermost_ = sqlite3_get_autocommit(db.handle()) != 0;
    db.execute("SAVEPOINT " + name_);
    ++db.open_transactions_;
}

Transaction::~Transaction() {
    if (!db_) return;
    try {
        finish(false);
    } catch (const std::exception& e) {
        log_error(std::string("transaction not undone: ") + e.what());
    }
}

Transaction::Transaction(Transaction&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)), name_(std::move(other.name_)), outermost_(other.outermost_) {}

void Transaction::commit() { finish(true); }

void Transaction::rollback() { finish(false); }

void Transaction::finish(bool keep) {
    if (!db_) throw DatabaseError("transaction already finished");
    Database* db = std::exchange(db_, nullptr);
    struct Finished {
        Database* db;
        ~Finished() { db->transaction_finished(); }
    } finished{db};
    if (keep) {
        try {
            db->execute("RELEASE " + name_);
        } catch (...) {
            undo(*db);
            throw;
        }
        return;
    }
    undo(*db);
}

void Transaction::undo(Database& db) {
    // After some errors SQLite has undone the whole transaction itself;
    // then there is no savepoint left to go back to.
    if (sqlite3_get_autocommit(db.handle())) return;
    if (outermost_) {
        db.execute("ROLLBACK");
        return;
    }
    db.execute("ROLLBACK TO " + name_);
    db.execute("RELEASE " + name_);
}

}  // namespace engine
