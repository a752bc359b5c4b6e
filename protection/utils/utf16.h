#pragma once
#include <string>
#include <string_view>

namespace com::tavrin::kvguard::utils {

// UTF-8 to UTF-16 code units; a byte sequence that is not UTF-8 becomes
// U+FFFD, as a lenient text reader does.
std::u16string utf8_to_utf16(std::string_view utf8);
// UTF-16 code units to UTF-8; a lone surrogate becomes U+FFFD.
std::string utf16_to_utf8(std::u16string_view utf16);

}  // namespace com::tavrin::kvguard::utils
