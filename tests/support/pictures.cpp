/*
 * Fills all four RGBA bytes of each pixel with the shade, alpha included, and encodes the result
 * as PNG bytes held in a string.
 */
#include "tests/support/pictures.h"

namespace testing_support {

engine::Texture plain_texture(int width, int height, std::uint8_t shade) {
    engine::Texture t;
    t.width = width;
    t.height = height;
    t.rgba.assign(static_cast<size_t>(width) * height * 4, shade);
    return t;
}

std::string png_of(int width, int height, std::uint8_t shade) {
    auto bytes = engine::encode_png(plain_texture(width, height, shade));
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace testing_support
