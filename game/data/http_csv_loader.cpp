/*
 * Loads comma-separated text into one of two database tables, chosen by the source name. The text
 * is cut into lines, each line into fields, and each field loses its outer quotes before it is
 * bound to a prepared INSERT. When the lines are done, the completion handler for that table runs.
 */
#include "game/data/http_csv_loader.h"

#include <optional>

#include "engine/core/log.h"

namespace {

struct TableShape {
    const char* sourcename;
    const char* insert;
    size_t fields;
};

// Values are bound by position, so the column order must match the field order of the text, and
// the count must equal the number of placeholders.
const TableShape shapes[] = {
    {"ObjectDataSource",
     "INSERT INTO ObjectDataSource (name_jp,name, stat,section_data,action_data,trigger_data) VALUES (?, ?, ?, ?, ?, ?)",
     6},
    {"ProgressDataSource",
     "INSERT INTO ProgressDataSource (object_name,clear_stat, is_hint,isclear,hint_no) VALUES (?, ?, ?,?,?)", 5},
};

const TableShape* shape_of(const std::string& sourcename) {
    for (const TableShape& shape : shapes)
        if (sourcename == shape.sourcename) return &shape;
    return nullptr;
}

}  // namespace

std::vector<std::string> HttpCsvLoader::SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        // "\r\n" counts as one break, so "a\r\n\r\nb" gives "a", "" and "b". A break at the very
        // end adds no empty line.
        start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
    return lines;
}

std::vector<std::string> HttpCsvLoader::SplitFields(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        size_t comma = line.find(',', start);
        fields.push_back(line.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        // Empty fields are kept: "a,,b" gives three, and an empty line gives one empty field.
        if (comma == std::string::npos) return fields;
        start = comma + 1;
    }
}

std::string HttpCsvLoader::CleanField(const std::string& field) {
    // A field of exactly two quotes stays as it is; other fields made only of quotes become empty.
    if (field == "\"\"") return field;
    size_t first = field.find_first_not_of('"');
    if (first == std::string::npos) return {};
    size_t last = field.find_last_not_of('"');
    return field.substr(first, last - first + 1);
}

void HttpCsvLoader::ViewCSV(const std::string& text, const std::string& sourcename) {
    engine::log_lazy([&] { return "ViewCSV === " + text + "sourcename === " + sourcename; });
    const TableShape* shape = shape_of(sourcename);

    std::optional<engine::Statement> insert;
    // An unknown source name needs no database: its lines are split but not stored, and neither
    // handler runs.
    if (shape) {
        if (!dbManager) throw engine::DatabaseError("HttpCsvLoader: dbManager is not set");
        insert.emplace(dbManager->connection().prepare(shape->insert));
    }

    std::vector<std::string> lines = SplitLines(text);
    for (size_t number = 0; number < lines.size(); ++number) {
        std::vector<std::string> fields = SplitFields(lines[number]);
        // The first line is taken as the header and is not stored.
        if (number == 0 || !shape) continue;
        // Blank lines end up here too, with their single field. Surplus fields are ignored.
        if (fields.size() < shape->fields) {
            engine::log_warning("HttpCsvLoader/ViewCSV: （例外・通常）項目数が足りない行を読み飛ばしました。" + sourcename +
                                " " + std::to_string(number + 1) + "行目");
            continue;
        }
        // Every value goes in as text; the INTEGER columns store digits as
        // integers.
        insert->reset();
        for (size_t f = 0; f < shape->fields; ++f) insert->bind_at(static_cast<int>(f + 1), CleanField(fields[f]));
        insert->run();
    }

    // Reached even when the text was empty or each line was skipped, but not when an insert
    // throws.
    if (sourcename == "ObjectDataSource") ObjectCompleteInsertHandler();
    else if (sourcename == "ProgressDataSource") ProgressCompleteInsertHandler();
}

void HttpCsvLoader::bind(engine::ClassBinder<HttpCsvLoader>& b) { b.field("dbManager", &HttpCsvLoader::dbManager); }
