#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/action_scope.h"
#include "engine/data/statement.h"
#include "engine/data/table.h"
#include "engine/io/paths.h"

namespace engine {

// One SQLite database file. Statements take positional parameters; typed
// queries fill records by column name, so a column that is not selected
// leaves its field at its default. Errors raise DatabaseError.
//
// A file opened for writing keeps a write-ahead log with full sync: a commit
// is durable when it returns, at the cost of one sync.
class Database : private ActionScope::Participant {
public:
    enum class Mode { ReadWrite, ReadOnly };

    // ReadWrite creates the file and its folder when missing.
    explicit Database(const std::filesystem::path& file, Mode mode = Mode::ReadWrite);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // How long a statement waits for a file that another connection holds.
    static constexpr int BusyTimeoutMs = 2000;

    // The program's database file name (engine/platform/platform_identity.h).
    static const std::string& default_file_name();
    // The program's database: <persistent data>/<default file name>.
    static std::filesystem::path default_path(const AppPaths& paths);

    // The process's one connection to `file`, shared by everyone who asks
    // while any holder keeps it.
    static std::shared_ptr<Database> shared(const std::filesystem::path& file);

    const std::filesystem::path& file() const { return file_; }
    sqlite3* handle() const { return db_; }

    Statement prepare(std::string_view sql);

    // Runs a statement to its end; the number of rows it changed.
    template <class... A>
    int execute(std::string_view sql, const A&... params) {
        Statement s = prepare(sql);
        s.bind(params...);
        return s.run();
    }

    template <TableRecord R, class... A>
    std::vector<R> query(std::string_view sql, const A&... params) {
        Statement s = prepare(sql);
        s.bind(params...);
        return fetch_all<R>(s);
    }

    // The first column of the first row; none when there is no row.
    template <class T, class... A>
    std::optional<T> query_value(std::string_view sql, const A&... params) {
        Statement s = prepare(sql);
        s.bind(params...);
        if (!s.step() || s.column_is_null(0)) return std::nullopt;
        if constexpr (std::is_same_v<T, std::string>) return s.column_text(0);
        else if constexpr (std::is_floating_point_v<T>) return static_cast<T>(s.column_real(0));
        else return static_cast<T>(s.column_int(0));
    }

    // Every row of a statement already bound, as records of R.
    template <TableRecord R>
    static std::vector<R> fetch_all(Statement& s) {
        const TableBinder<R>& table = table_of<R>();
        std::vector<const typename TableBinder<R>::Column*> columns;
        for (int i = 0; i < s.column_count(); ++i) columns.push_back(table.find(s.column_name(i)));
        std::vector<R> rows;
        while (s.step()) {
            R row{};
            for (int i = 0; i < static_cast<int>(columns.size()); ++i)
                if (columns[i]) columns[i]->read(row, s, i);
            rows.push_back(std::move(row));
        }
        return rows;
    }

    // The table named after R, one column per bound field in order; kept as
    // it is when it exists.
    template <TableRecord R>
    void create_table() {
        execute(create_table_sql<R>());
    }
    template <TableRecord R>
    void drop_table() {
        execute("DROP TABLE IF EXISTS " + quote_identifier(table_of<R>().table_name()));
    }
    bool table_exists(std::string_view name);

    template <TableRecord R>
    static std::string create_table_sql() {
        const TableBinder<R>& t = table_of<R>();
        std::string sql = "CREATE TABLE IF NOT EXISTS " + quote_identifier(t.table_name()) + " (";
        bool first = true;
        for (const auto& c : t.columns()) {
            if (!first) sql += ", ";
            first = false;
            sql += quote_identifier(c.name) + " " + c.type;
            if (c.primary_key) sql += " PRIMARY KEY";
        }
        return sql + ")";
    }
    static std::string quote_identifier(std::string_view name);

    // The statements that set a writable file's durability (above), for
    // whatever else writes such a file and should pay what this class pays.
    static const char* write_settings();

    // Asked before every commit of every connection of the process; a false
    // answer makes that commit fail and its transaction is undone. For
    // fault injection; an empty function asks nothing.
    static void set_commit_observer(std::function<bool()> observer);

private:
    friend class Transaction;
    // The action's own outermost savepoint, begun by the first transaction
    // inside an action and ended with the action, or with the last
    // transaction still open when the action ends.
    void join_action();
    void action_ended(bool keep) override;
    void end_action(bool keep);
    void transaction_finished();

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    uint64_t next_savepoint_ = 1;
    int open_transactions_ = 0;
    bool action_open_ = false;
    bool action_over_ = false;  // ended while a transaction was still open
    bool action_keep_ = true;
};

// All or nothing: the statements run while it lives are kept by commit()
// and undone when it ends without one. Nests (as savepoints); the
// outermost commit makes the changes durable. Inside an action (see
// ActionScope) a transaction is a savepoint of the action, which commits
// everything the action wrote at its end; one of its Own scope (the room's
// seeding, a long task of its own) commits by itself when it is the first
// of its connection.
class Transaction {
public:
    enum class Scope { Action, Own };
    explicit Transaction(Database& db, Scope scope = Scope::Action);
    ~Transaction();
    Transaction(Transaction&& other) noexcept;
    Transaction& operator=(Transaction&&) = delete;
    Transaction(const Transaction&) = delete;

    void commit();
    void rollback();
    bool active() const { return db_ != nullptr; }

private:
    void finish(bool keep);
    void undo(Database& db);
    Database* db_;
    std::string name_;
    bool outermost_ = false;  // began the connection's transaction
};

}  // namespace engine
