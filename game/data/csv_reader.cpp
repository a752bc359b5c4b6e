#include "game/data/csv_reader.h"

#include <string_view>

#include "engine/core/utf8.h"

namespace {

// One character of the text: its code point and its bytes as written. A
// byte that does not start a well-formed sequence (overlong forms and
// surrogates included) is a character of its own and is copied through
// unchanged: it never becomes the comma or quote it would spell.
struct Char {
    // U+FFFD for a malformed byte, so such a byte matches no separator, quote or blank.
    char32_t code;
    // Points into the decoded text, which must outlive this record.
    std::string_view bytes;
};

std::vector<Char> decode_utf8(std::string_view text) {
    std::vector<Char> out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        char32_t code = 0;
        const size_t length = engine::utf8_sequence(text, i, code);
        if (length == 0) {
            out.push_back({0xFFFD, text.substr(i, 1)});
            ++i;
            continue;
        }
        out.push_back({code, text.substr(i, length)});
        i += length;
    }
    return out;
}

}  // namespace

bool CSVReader::IsWhiteSpace(char32_t c) {
    switch (c) {
        case U' ': case U'\t': case U'\n': case U'\v': case U'\f': case U'\r':
        case 0x85: case 0xA0: case 0x1680: case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000:
            return true;
        default:
            // The range ends at U+200A; the zero-width U+200B and the byte-order mark U+FEFF count
            // as ordinary text.
            return c >= 0x2000 && c <= 0x200A;
    }
}

std::vector<std::vector<std::string>> CSVReader::ParseCSV(const std::string& src) {
    std::vector<std::vector<std::string>> result;
    if (src.empty()) return result;

    const std::vector<Char> chars = decode_utf8(src);
    bool quoted = false;
    bool skipping = false;
    bool ended = false;  // the end rules have run
    std::string buffer;
    std::vector<std::string> row;

    auto end_field = [&] {
        row.push_back(buffer);
        buffer.clear();
    };
    auto end_row = [&] {
        end_field();
        result.push_back(std::move(row));
        row.clear();
        // Until the next visible character, white space is dropped. This removes blank lines
        // between rows, and also the leading blanks of the next row's first field.
        skipping = true;
    };

    for (size_t i = 0; i < chars.size(); ++i) {
        const char32_t c = chars[i].code;
        const bool last = i + 1 == chars.size();
        const char32_t n = last ? 0 : chars[i + 1].code;

        // Comes before the last-character rules, so blank lines at the end of the text add no row.
        if (skipping && IsWhiteSpace(c)) continue;

        if (last) {
            ended = true;
            if (!quoted) {
                // A final blank with nothing collected before it makes no row.
                if (IsWhiteSpace(c) && row.empty() && buffer.empty()) break;
                if (c == U',') {
                    // A comma at the very end closes one field and opens an empty one: "a," gives
                    // "a" and "".
                    end_field();
                    end_field();
                } else if (c == U'\r' || c == U'\n') {
                    end_field();
                } else {
                    buffer += chars[i].bytes;
                    end_field();
                }
            } else {
                // A final quote closes the field and is dropped. Any other character means the
                // quotes were never closed, and the field keeps what it has.
                if (c != U'"') buffer += chars[i].bytes;
                end_field();
            }
            result.push_back(std::move(row));
            row.clear();
            break;
        }

        if (!quoted) {
            // Quotes may open in the middle of a field: a"b,c" reads as the single field ab,c.
            if (c == U'"') {
                quoted = true;
                skipping = false;
            } else if (c == U',') {
                end_field();
                skipping = false;
            } else if (c == U'\r' && n == U'\n') {
                end_row();
                // Steps over the line feed so that the pair ends one row.
                ++i;
            } else if (c == U'\r' || c == U'\n') {
                end_row();
            } else {
                buffer += chars[i].bytes;
                skipping = false;
            }
        } else {
            skipping = false;
            // Inside quotes a doubled quote stands for one, so "a""b" gives a"b. This test must
            // precede the closing-quote test, which would otherwise end the quoted part at the
            // first of the pair.
            if (c == U'"' && n == U'"') {
                buffer += '"';
                ++i;
            } else if (c == U'"') {
                quoted = false;
            } else {
                buffer += chars[i].bytes;
            }
        }
    }

    // A doubled quote as the last two characters consumes the last one, so
    // the end rules never run: keep the row that was being read.
    if (!ended && (quoted || !buffer.empty() || !row.empty())) {
        // For the text "a"" the pair is consumed as one quote and the loop ends; the field a" is
        // stored here.
        end_field();
        result.push_back(std::move(row));
    }
    return result;
}
