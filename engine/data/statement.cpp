/*
 * Compiles one SQL text in the constructor, takes its parameters through bind (which resets
 * first), and advances with step, after which the column readers see the current row. Failed
 * prepare, bind and step calls raise DatabaseError with the message and extended code read from
 * the connection. The handle has one owner: a move leaves null behind, so it is finalized once.
 */
#include "engine/data/statement.h"

#include <sqlite3.h>

#include <utility>

namespace engine {

bool DatabaseError::busy() const {
    // Extended codes keep the primary code in their low byte: SQLITE_BUSY_SNAPSHOT is 517, and 517
    // & 0xff gives 5, SQLITE_BUSY.
    int primary = code_ & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

bool DatabaseError::damaged() const {
    int primary = code_ & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

Statement::Statement(sqlite3* db, std::string_view sql) : db_(db), sql_(sql) {
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(db_, sql_.data(), static_cast<int>(sql_.size()), &stmt_, &tail) != SQLITE_OK) {
        // Message and code are copied before the finalize, since later calls on the connection may
        // replace them.
        std::string message = sqlite3_errmsg(db_);
        int code = sqlite3_extended_errcode(db_);
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        throw DatabaseError("cannot prepare \"" + sql_ + "\": " + message, code);
    }
    // Blank text or a lone comment prepares without an error but yields no statement.
    if (!stmt_) throw DatabaseError("empty statement \"" + sql_ + "\"");
    // One statement a call: trailing text would be silently skipped.
    for (; tail && *tail; ++tail)
        if (*tail != ' ' && *tail != '\t' && *tail != '\n' && *tail != '\r' && *tail != ';') {
            // A constructor that throws gets no destructor call, so the handle is released here.
            sqlite3_finalize(stmt_);
            stmt_ = nullptr;
            throw DatabaseError("more than one statement in \"" + sql_ + "\"");
        }
}

Statement::~Statement() {
    if (stmt_) sqlite3_finalize(stmt_);
}

Statement::Statement(Statement&& other) noexcept
    : db_(other.db_), stmt_(std::exchange(other.stmt_, nullptr)), sql_(std::move(other.sql_)) {}

Statement& Statement::operator=(Statement&& other) noexcept {
    // Without this check a self-assignment would finalize the handle it goes on to keep.
    if (this != &other) {
        if (stmt_) sqlite3_finalize(stmt_);
        db_ = other.db_;
        stmt_ = std::exchange(other.stmt_, nullptr);
        sql_ = std::move(other.sql_);
    }
    return *this;
}

void Statement::fail(const char* what) const {
    throw DatabaseError(std::string(what) + " \"" + sql_ + "\": " + sqlite3_errmsg(db_), sqlite3_extended_errcode(db_));
}

void Statement::bind_at(int index, std::nullptr_t) {
    if (sqlite3_bind_null(stmt_, index) != SQLITE_OK) fail("cannot bind a parameter of");
}

void Statement::bind_at(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's text may go away before
    // step().
    if (sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8) != SQLITE_OK)
        fail("cannot bind a parameter of");
}

void Statement::bind_int(int index, int64_t value) {
    if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) fail("cannot bind a parameter of");
}

void Statement::bind_real(int index, double value) {
    if (sqlite3_bind_double(stmt_, index, value) != SQLITE_OK) fail("cannot bind a parameter of");
}

bool Statement::step() {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    fail("cannot run");
}

int Statement::run() {
    while (step()) {
    }
    // The count is that of the connection's latest INSERT, UPDATE or DELETE, so it has meaning
    // after one of those.
    return sqlite3_changes(db_);
}

void Statement::reset() {
    // The result repeats the failure of the last step, which step() has already raised.
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

int Statement::column_count() const { return sqlite3_column_count(stmt_); }

std::string Statement::column_name(int column) const {
    const char* name = sqlite3_column_name(stmt_, column);
    return name ? name : "";
}

bool Statement::column_is_null(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

int64_t Statement::column_int(int column) const { return sqlite3_column_int64(stmt_, column); }

double Statement::column_real(int column) const { return sqlite3_column_double(stmt_, column); }

std::string Statement::column_text(int column) const {
    const unsigned char* text = sqlite3_column_text(stmt_, column);
    // Asked after the text, because that call may convert the value: an integer 42 becomes "42",
    // size 2.
    int size = sqlite3_column_bytes(stmt_, column);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(size)) : std::string();
}

std::string Statement::expanded_sql() const {
    char* text = sqlite3_expanded_sql(stmt_);
    if (!text) return sql_;
    std::string out(text);
    // The expanded text is allocated by SQLite and has to go back to its own allocator.
    sqlite3_free(text);
    return out;
}

}  // namespace engine
