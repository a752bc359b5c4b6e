#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// Pixels in memory: rows top to bottom, 4 bytes (R, G, B, A) a pixel. Shared
// by the raw image widget, the image codecs and the renderer.
struct Texture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    bool empty() const { return width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height) * 4; }
};

}  // namespace engine
