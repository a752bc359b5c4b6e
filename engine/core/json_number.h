#pragma once
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

namespace engine {

// Numbers read from outside data (records, replies, stores) into a C++
// number of a fixed width. nlohmann's own get<T>() converts silently: a
// fraction is cut, a boolean is a number, and a value out of range wraps or
// is undefined. These refuse all three.

// The value as a T when it is a JSON number with no fraction that T holds;
// nullopt for booleans, texts, fractions and values out of T's range.
template <std::integral T>
    requires(!std::same_as<T, bool>)
std::optional<T> json_integer(const nlohmann::json& j) {
    using L = std::numeric_limits<T>;
    if (j.is_number_unsigned()) {
        const uint64_t v = j.get<uint64_t>();
        if (v > static_cast<uint64_t>(L::max())) return std::nullopt;
        return static_cast<T>(v);
    }
    if (j.is_number_integer()) {
        const int64_t v = j.get<int64_t>();
        if constexpr (L::is_signed) {
            if (v < static_cast<int64_t>(L::min()) || v > static_cast<int64_t>(L::max())) return std::nullopt;
        } else {
            if (v < 0 || static_cast<uint64_t>(v) > static_cast<uint64_t>(L::max())) return std::nullopt;
        }
        return static_cast<T>(v);
    }
    if (j.is_number_float()) {
        const double d = j.get<double>();
        if (!std::isfinite(d) || d != std::trunc(d)) return std::nullopt;
        // Bounds as powers of two are exact in a double, where max() may not be.
        const double above = std::ldexp(1.0, L::digits);
        const double below = L::is_signed ? -above : 0.0;
        if (d < below || d >= above) return std::nullopt;
        return static_cast<T>(d);
    }
    return std::nullopt;
}

// The value as a T when it is a finite JSON number within T's range (a float
// field cannot hold 1e39); nullopt otherwise, booleans and texts included.
template <std::floating_point T>
std::optional<T> json_finite(const nlohmann::json& j) {
    if (!j.is_number()) return std::nullopt;
    const double d = j.get<double>();
    if (!std::isfinite(d)) return std::nullopt;
    if (std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max())) return std::nullopt;
    return static_cast<T>(d);
}

}  // namespace engine
