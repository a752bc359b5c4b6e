#pragma once
#include <string>
#include <vector>

// Reads quoted comma-separated text (the hint texts, dialogue scripts) into
// rows of fields. The first row is kept like any other.
class CSVReader {
public:
    // UTF-8 in, UTF-8 out; rows in text order.
    static std::vector<std::vector<std::string>> ParseCSV(const std::string& src);

    // The Unicode white-space class: the row ends skip it.
    static bool IsWhiteSpace(char32_t c);
};
