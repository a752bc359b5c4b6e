#pragma once
#include <cstddef>
#include <string_view>

namespace engine {

// The length of the well-formed UTF-8 sequence at `at` (1 to 4), with its
// code point in `code`; 0 when the bytes there are not one: a stray
// continuation byte, a sequence cut short, an overlong form (C0 AC for ','),
// a UTF-16 surrogate or a code point above U+10FFFF.
inline size_t utf8_sequence(std::string_view text, size_t at, char32_t& code) {
    const auto b = static_cast<unsigned char>(text[at]);
    const size_t length = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || text.size() - at < length) return 0;
    char32_t c = length == 1 ? b : length == 2 ? (b & 0x1F) : length == 3 ? (b & 0x0F) : (b & 0x07);
    for (size_t k = 1; k < length; ++k) {
        const auto cont = static_cast<unsigned char>(text[at + k]);
        if ((cont >> 6) != 0x2) return 0;
        c = (c << 6) | (cont & 0x3F);
    }
    static constexpr char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < least[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    code = c;
    return length;
}

}  // namespace engine
