/*
 * Turns NaN and the two infinities into fixed texts and back. Matching is exact, so "nan" or "inf"
 * yields nothing, and a finite value gets nullptr instead of a text.
 */
#include "engine/io/float_text.h"

#include <cmath>
#include <limits>

namespace engine {

const char* non_finite_text(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    return nullptr;
}

std::optional<double> non_finite_from_text(std::string_view text) {
    if (text == "NaN") return std::numeric_limits<double>::quiet_NaN();
    if (text == "Infinity") return std::numeric_limits<double>::infinity();
    if (text == "-Infinity") return -std::numeric_limits<double>::infinity();
    return std::nullopt;
}

}  // namespace engine
