#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace com::tavrin::kvguard::utils {

// Standard Base64 with padding.
std::string base64_encode(std::string_view bytes);
// White space is skipped; any other character outside the alphabet, a bad
// length or misplaced padding gives nothing.
std::optional<std::string> base64_decode(std::string_view text);

}  // namespace com::tavrin::kvguard::utils
