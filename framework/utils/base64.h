#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace com::tavrin::kelvos {

// Standard Base64 (RFC 4648 alphabet, with padding, no line breaks).
std::string Base64Encode(std::string_view bytes);
// Blanks and line breaks are skipped; anything else that is not Base64
// gives nothing.
std::optional<std::string> Base64Decode(std::string_view text);

}  // namespace com::tavrin::kelvos
