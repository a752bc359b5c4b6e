#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/data/statement.h"

namespace engine {

template <class R>
class TableBinder;

// A record that a table is made from: a plain struct with
//   static void table(TableBinder<R>& t) {
//       t.name("Things").primary_key("id", &R::id).column("label", &R::label);
//   }
// Columns keep the order they are bound in.
template <class R>
concept TableRecord = std::is_default_constructible_v<R> && requires(TableBinder<R>& t) { R::table(t); };

template <class R>
class TableBinder {
public:
    struct Column {
        std::string name;
        std::string type;  // INTEGER, REAL or TEXT
        bool primary_key = false;
        std::function<void(R&, const Statement&, int)> read;
    };

    TableBinder& name(std::string table) {
        name_ = std::move(table);
        return *this;
    }

    template <class F>
    TableBinder& column(const std::string& name, F R::*member) {
        add(name, member, false);
        return *this;
    }

    // An INTEGER PRIMARY KEY: the database assigns it on insertion.
    template <class F>
    TableBinder& primary_key(const std::string& name, F R::*member) {
        static_assert(std::is_integral_v<F>, "the primary key is an integer");
        add(name, member, true);
        return *this;
    }

    const std::string& table_name() const { return name_; }
    const std::vector<Column>& columns() const { return columns_; }
    const Column* find(const std::string& column) const {
        auto it = index_.find(column);
        return it == index_.end() ? nullptr : &columns_[it->second];
    }

private:
    template <class F>
    void add(const std::string& name, F R::*member, bool primary_key) {
        Column c{name, sql_type<F>(), primary_key, {}};
        // A NULL leaves the field at its default, like a column not selected.
        c.read = [member](R& r, const Statement& s, int i) {
            if (s.column_is_null(i)) return;
            if constexpr (std::is_same_v<F, bool>) r.*member = s.column_int(i) != 0;
            else if constexpr (std::is_integral_v<F>) r.*member = static_cast<F>(s.column_int(i));
            else if constexpr (std::is_floating_point_v<F>) r.*member = static_cast<F>(s.column_real(i));
            else r.*member = s.column_text(i);
        };
        index_[name] = columns_.size();
        columns_.push_back(std::move(c));
    }

    template <class F>
    static std::string sql_type() {
        if constexpr (std::is_integral_v<F>) return "INTEGER";
        else if constexpr (std::is_floating_point_v<F>) return "REAL";
        else {
            static_assert(std::is_same_v<F, std::string>, "columns are integers, reals or texts");
            return "TEXT";
        }
    }

    std::string name_;
    std::vector<Column> columns_;
    std::unordered_map<std::string, size_t> index_;
};

// The binding of R, made once.
template <TableRecord R>
const TableBinder<R>& table_of() {
    static const TableBinder<R> binder = [] {
        TableBinder<R> t;
        R::table(t);
        if (t.table_name().empty()) throw DatabaseError("a table record has no table name");
        return t;
    }();
    return binder;
}

}  // namespace engine
