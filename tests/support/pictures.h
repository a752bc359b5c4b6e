#pragma once
#include <cstdint>
#include <string>

#include "engine/render/image_codec.h"

namespace testing_support {

// A picture of one grey shade, for tests and fake servers that need any
// picture of a given size.
engine::Texture plain_texture(int width, int height, std::uint8_t shade = 200);

// The same picture as the bytes of a PNG file.
std::string png_of(int width, int height, std::uint8_t shade = 200);

}  // namespace testing_support
