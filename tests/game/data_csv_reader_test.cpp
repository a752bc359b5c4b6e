/*
 * Checks CSVReader::ParseCSV against tables of small texts, each with the exact rows it must give.
 * The first table fixes the ordinary grammar: quoting, the three kinds of line end, and the blanks
 * that are dropped after a row end. The other two cover texts that stop right after a doubled
 * quote and bytes that are not valid UTF-8. The tests share the Case layout and compare whole
 * results, so a surplus empty row or field fails as surely as a wrong text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/data/csv_reader.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

struct Case {
    const char* what;
    std::string src;
    // An empty list means no row at all, while {{""}} is one row with one empty field. The parser
    // has to keep these apart: a lone line break gives the first, but a line break ahead of "a"
    // gives an empty row before it.
    Rows rows;
};

}  // namespace

TEST(CsvReaderTest, ParsesQuotedCommaSeparatedText) {
    const std::vector<Case> cases = {
        {"empty text", "", {}},
        {"one field", "a", {{"a"}}},
        {"quoted field with a comma and a doubled quote, CR LF, second row",
         "a,\"b,\"\"c\"\r\nd",
         {{"a", "b,\"c"}, {"d"}}},
        {"LF ends a row", "a\nb", {{"a"}, {"b"}}},
        {"CR ends a row", "a\rb", {{"a"}, {"b"}}},
        {"final LF changes nothing", "a,b\n", {{"a", "b"}}},
        {"final CR LF changes nothing", "a,b\r\n", {{"a", "b"}}},
        {"final comma gives an empty field", "a,", {{"a", ""}}},
        {"final comma and line break", "a,\n", {{"a", ""}}},
        {"leading line break gives an empty first row", "\na", {{""}, {"a"}}},
        {"blank lines vanish", "a\n\n\r\n\nb", {{"a"}, {"b"}}},
        {"leading spaces of later rows vanish, inner and trailing stay", "a\n   b c ,d ", {{"a"}, {"b c ", "d "}}},
        {"nothing is skipped at the very start", "  a", {{"  a"}}},
        {"line breaks and commas inside quotes", "\"x\ny,z\",w", {{"x\ny,z", "w"}}},
        {"a quote inside an unquoted field toggles quoting", "ab\"c,d\"e", {{"abc,de"}}},
        {"unterminated quote runs to the end", "a,\"bc\nd", {{"a", "bc\nd"}}},
        {"closing quote as the last character", "a,\"b\"", {{"a", "b"}}},
        {"empty quoted field last", "x\n\"\"", {{"x"}, {""}}},
        {"a single space alone gives no row", " ", {}},
        {"a line break alone gives no row", "\n", {}},
        {"trailing blank after the last row", "a\n  ", {{"a"}}},
        {"non-ASCII text is kept", "名前,\"説明,です\"\n次", {{"名前", "説明,です"}, {"次"}}},
        // Row ends skip the whole Unicode white-space class.
        {"ideographic space and no-break space after a row end", "a\n\u3000\u00a0b", {{"a"}, {"b"}}},
        {"line and paragraph separators, NEL, en quad", "a\n\u2028\u2029\u0085\u2000b", {{"a"}, {"b"}}},
        {"vertical tab and form feed", "a\n\v\fb", {{"a"}, {"b"}}},
        {"a Unicode space inside a field stays", "a\nb\u3000c", {{"a"}, {"b\u3000c"}}},
        {"zero-width space is no white space", "a\n\u200bb", {{"a"}, {"\u200bb"}}},
    };
    for (const Case& c : cases) {
        // Adds the case's description to a failure, since the shared assertion line does not tell
        // which entry broke.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CSVReader::ParseCSV(c.src), c.rows);
    }
}

// At the end of the text an escaped quote is easily taken for a closing one. In the case of three
// quotes, the first opens the field, the next two form one literal quote, and the text ends while
// still quoted; the row must be kept with that quote as its field.
TEST(CsvReaderTest, TextEndingInADoubledQuoteKeepsItsLastRow) {
    const std::vector<Case> cases = {
        {"last field ends in an escaped quote", "h\n1,\"say \"\"hi\"\"", {{"h"}, {"1", "say \"hi\""}}},
        {"three quotes", "\"\"\"", {{"\""}}},
        {"after a comma", "a,\"\"\"", {{"a", "\""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CSVReader::ParseCSV(c.src), c.rows);
    }
}

// The literals are cut in two where a letter follows an escape, because a hex escape takes in
// every hex digit after it: "\xff" followed directly by b would be read as one longer number.
TEST(CsvReaderTest, MalformedUtf8PassesThroughUnchanged) {
    // Overlong forms, surrogates and code points past U+10FFFF are malformed
    // too: they are copied as bytes and never act as the comma, quote, line
    // break or blank they would spell.
    const std::vector<Case> cases = {
        {"stray bytes and a cut sequence", "a\xff" "b,\xe3\x81", {{"a\xff" "b", "\xe3\x81"}}},
        {"two-byte overlong comma", "a\xC0\xAC" "b", {{"a\xC0\xAC" "b"}}},
        {"three-byte overlong comma", "a\xE0\x80\xAC" "b", {{"a\xE0\x80\xAC" "b"}}},
        {"four-byte overlong comma", "a\xF0\x80\x80\xAC" "b", {{"a\xF0\x80\x80\xAC" "b"}}},
        {"overlong quote", "\xC0\xA2" "a,b", {{"\xC0\xA2" "a", "b"}}},
        {"overlong line feed", "a\xC0\x8A" "b", {{"a\xC0\x8A" "b"}}},
        {"overlong blank after a row", "a\n\xC0\xA0" "b", {{"a"}, {"\xC0\xA0" "b"}}},
        {"UTF-16 surrogate", "a,\xED\xA0\x80", {{"a", "\xED\xA0\x80"}}},
        {"past U+10FFFF", "\xF4\x90\x80\x80,a", {{"\xF4\x90\x80\x80", "a"}}},
        {"well-formed text around them", "\xE3\x81\x82,\xC0\xAC,\xF0\x9F\x98\x80",
         {{"\xE3\x81\x82", "\xC0\xAC", "\xF0\x9F\x98\x80"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The comparison is by bytes, so a parser that swapped bad input for a replacement
        // character would fail, as would one that split a field at an overlong comma.
        EXPECT_EQ(CSVReader::ParseCSV(c.src), c.rows);
    }
}
