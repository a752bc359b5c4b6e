#pragma once
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// A failed SQLite call: the library's message, and the statement's text
// (never its bound values). The library's result code tells a file that is
// in use by another connection from one that is damaged.
class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const std::string& what, int code = 0) : std::runtime_error(what), code_(code) {}
    // SQLite's extended result code; 0 for errors of this wrapper.
    int code() const { return code_; }
    // Busy or locked: another connection holds the file; trying later can work.
    bool busy() const;
    // Not a database, or a damaged one.
    bool damaged() const;

private:
    int code_;
};

// One prepared statement. Values are bound to its positional parameters
// ("?"), never pasted into its text.
class Statement {
public:
    Statement(sqlite3* db, std::string_view sql);
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Resets the statement and binds the arguments to parameters 1, 2, ...
    template <class... A>
    Statement& bind(const A&... args) {
        reset();
        int index = 1;
        (bind_at(index++, args), ...);
        return *this;
    }

    void bind_at(int index, std::nullptr_t);
    void bind_at(int index, std::string_view text);
    void bind_at(int index, const std::string& text) { bind_at(index, std::string_view(text)); }
    void bind_at(int index, const char* text) { bind_at(index, std::string_view(text)); }
    void bind_int(int index, int64_t value);
    void bind_real(int index, double value);
    template <class T>
        requires(std::is_arithmetic_v<T>)
    void bind_at(int index, T value) {
        if constexpr (std::is_floating_point_v<T>) bind_real(index, static_cast<double>(value));
        else bind_int(index, static_cast<int64_t>(value));
    }
    template <class T>
    void bind_at(int index, const std::optional<T>& value) {
        if (value) bind_at(index, *value);
        else bind_at(index, nullptr);
    }

    // Advances to the next row: true while there is one.
    bool step();
    // Runs the statement to its end; the number of rows it changed.
    int run();
    void reset();

    int column_count() const;
    std::string column_name(int column) const;
    bool column_is_null(int column) const;
    int64_t column_int(int column) const;
    double column_real(int column) const;
    std::string column_text(int column) const;

    const std::string& sql() const { return sql_; }
    // The text with the bound values written in, for debug logs.
    std::string expanded_sql() const;

private:
    [[noreturn]] void fail(const char* what) const;

    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
    std::string sql_;
};

}  // namespace engine
