/*
 * Hashes a sprite key to a hue and converts it from HSV to an opaque RGB colour.
 */
#include "engine/render/sprite.h"

#include <cmath>
#include <cstdint>

namespace engine {

Color placeholder_color(const std::string& key) {
    uint32_t h = 2166136261u;  // FNV-1a
    for (unsigned char c : key) h = (h ^ c) * 16777619u;
    // A hue from the hash at a fixed saturation and value.
    float hue = static_cast<float>(h % 360) / 60.f;
    float s = 0.45f, v = 0.9f;
    float c = v * s;
    // For example, h % 360 = 90 gives hue 1.5, so x is half of c (0.2025) and case 1 yields about
    // (0.70, 0.90, 0.50).
    float x = c * (1 - std::abs(std::fmod(hue, 2.f) - 1));
    float m = v - c;
    float r = 0, g = 0, b = 0;
    switch (static_cast<int>(hue)) {
        case 0: r = c, g = x; break;
        case 1: r = x, g = c; break;
        case 2: g = c, b = x; break;
        case 3: g = x, b = c; break;
        case 4: r = x, b = c; break;
        default: r = c, b = x; break;
    }
    return {r + m, g + m, b + m, 1};
}

}  // namespace engine
