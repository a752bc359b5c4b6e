#pragma once
#include <optional>
#include <string_view>

namespace engine {

// JSON has no number for NaN or the infinities; the stores write them as
// the texts "NaN", "Infinity" and "-Infinity" and read those back.
// The text of a non-finite value, nullptr for a finite one.
const char* non_finite_text(double value);
// The value such a text stands for; none for any other text.
std::optional<double> non_finite_from_text(std::string_view text);

}  // namespace engine
