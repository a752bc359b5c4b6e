/*
 * Converts text between UTF-8 and UTF-16 without ever failing: malformed input becomes U+FFFD and
 * reading goes on. Each direction walks its input once, decoding one code point at a time and
 * writing it in the other form.
 */
#include "protection/utils/utf16.h"

#include <cstdint>

namespace com::tavrin::kvguard::utils {

namespace {
constexpr char16_t kReplacement = 0xFFFD;

// Picks the shortest form for cp: U+20AC takes the three-byte branch and gives E2 82 AC. The
// caller must not pass a surrogate or a value above 0x10FFFF, since neither is checked here.
void append_utf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}
}  // namespace

std::u16string utf8_to_utf16(std::string_view s) {
    std::u16string out;
    // One unit per byte is enough, as even a four-byte sequence yields only two units.
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        uint8_t b = uint8_t(s[i]);
        uint32_t cp;
        size_t len;
        uint32_t min;
        if (b < 0x80) {
            out += char16_t(b);
            ++i;
            continue;
        } else if ((b & 0xE0) == 0xC0) {
            cp = b & 0x1F, len = 2, min = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            cp = b & 0x0F, len = 3, min = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            cp = b & 0x07, len = 4, min = 0x10000;
        } else {
            // A continuation byte with no lead, or a byte from 0xF8 up, is replaced on its own.
            out += kReplacement;
            ++i;
            continue;
        }
        // k ends as the number of bytes used, lead included. A byte that breaks the sequence is
        // not consumed: E2 82 41 gives one U+FFFD for the first two bytes, then "A".
        size_t k = 1;
        for (; k < len && i + k < s.size(); ++k) {
            uint8_t c = uint8_t(s[i + k]);
            if ((c & 0xC0) != 0x80) break;
            cp = (cp << 6) | (c & 0x3F);
        }
        // Rejects truncated sequences, overlong forms such as C0 80, values past the Unicode range
        // and encoded surrogates.
        if (k < len || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out += kReplacement;
            i += k;
            continue;
        }
        i += len;
        if (cp >= 0x10000) {
            // U+1F600 becomes 0xF600 here, which splits into D83D and DE00.
            cp -= 0x10000;
            out += char16_t(0xD800 + (cp >> 10));
            out += char16_t(0xDC00 + (cp & 0x3FF));
        } else {
            out += char16_t(cp);
        }
    }
    return out;
}

std::string utf16_to_utf8(std::u16string_view s) {
    std::string out;
    out.reserve(s.size() * 3);
    for (size_t i = 0; i < s.size(); ++i) {
        uint32_t u = s[i];
        // The bound check comes before the look ahead, so a high surrogate at the end of the text
        // falls to the lone surrogate branch.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            uint32_t cp = 0x10000 + ((u - 0xD800) << 10) + (uint32_t(s[i + 1]) - 0xDC00);
            append_utf8(out, cp);
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            append_utf8(out, kReplacement);
        } else {
            append_utf8(out, u);
        }
    }
    return out;
}

}  // namespace com::tavrin::kvguard::utils
