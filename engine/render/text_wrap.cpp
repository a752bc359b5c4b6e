#include "engine/render/text_wrap.h"

#include <cstdint>

#include "engine/core/utf8.h"

namespace engine {

namespace {

// The code point at `i` and its length in bytes (a broken byte counts as one
// character of its own).
char32_t code_point(std::string_view s, size_t i, size_t& length) {
    char32_t c = 0;
    length = utf8_sequence(s, i, c);
    if (length == 0) {
        length = 1;
        c = static_cast<unsigned char>(s[i]);
    }
    return c;
}

// Scripts written without spaces: a line may break before and after each
// of their characters.
bool breaks_around(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

bool closing(char32_t c) {
    for (char32_t p : U"，。、：；！？）」』】〕》〉…・ー～,.:;!?)]}%")
        if (c == p) return true;
    return false;
}

bool opening(char32_t c) {
    for (char32_t p : U"（「『【〔《〈([{")
        if (c == p) return true;
    return false;
}

// A piece no line breaks inside, and whether a space stood before it.
struct Unit {
    std::string text;
    bool spaced = false;
};

// The units of one paragraph (no line break inside).
std::vector<Unit> units_of(std::string_view paragraph) {
    std::vector<Unit> units;
    bool space_before = false;
    bool glue_next = false;  // after an opening sign
    bool in_word = false;    // the last unit is a Latin word still growing
    for (size_t i = 0; i < paragraph.size();) {
        size_t length = 0;
        char32_t c = code_point(paragraph, i, length);
        std::string_view piece = paragraph.substr(i, length);
        i += length;
        if (c == ' ' || c == '\t' || c == 0x3000) {
            space_before = !units.empty();
            glue_next = in_word = false;
            continue;
        }
        bool wide = breaks_around(c);
        bool attach = !units.empty() && !space_before &&
                      (glue_next || closing(c) || (!wide && in_word));
        if (attach) {
            units.back().text += piece;
        } else {
            units.push_back(Unit{std::string(piece), space_before});
        }
        glue_next = opening(c);
        in_word = !wide && !glue_next;
        space_before = false;
    }
    return units;
}

}  // namespace

WrappedText wrap_text(std::string_view text, float width, const TextMeasure& measure) {
    WrappedText out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view paragraph = text.substr(start, end - start);
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
        std::string line;
        for (const Unit& unit : units_of(paragraph)) {
            if (!line.empty()) {
                std::string candidate = line + (unit.spaced ? " " : "") + unit.text;
                if (measure(candidate) <= width) {
                    line = std::move(candidate);
                    continue;
                }
                out.lines.push_back(std::move(line));
            }
            // A unit that starts a line stays whole even when it is wider.
            line = unit.text;
            if (measure(line) > width) out.fits = false;
        }
        out.lines.push_back(std::move(line));
        start = end + 1;
    }
    return out;
}

std::string joined_lines(const std::vector<std::string>& lines) {
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) out.append(i ? "\n" : "").append(lines[i]);
    return out;
}

}  // namespace engine
