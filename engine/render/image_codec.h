#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "engine/ui/texture.h"

namespace engine {

// PNG and JPEG in and out of textures, through SDL2_image.

// Decodes a PNG or JPEG (the format is read from the header); nullopt and a
// log line when the bytes are not a whole PNG or JPEG (see read_image_header)
// or do not decode.
std::optional<Texture> decode_image(const std::vector<uint8_t>& bytes);

// Empty (and a log line) when the texture is empty or encoding fails.
std::vector<uint8_t> encode_png(const Texture& texture);
// quality 1..100. JPEG has no alpha: the pixels are written as they are,
// without blending.
std::vector<uint8_t> encode_jpg(const Texture& texture, int quality = 90);

// Writes the encoded bytes to `file` atomically; false (and a log line) on
// failure.
bool save_png(const Texture& texture, const std::filesystem::path& file);
bool save_jpg(const Texture& texture, const std::filesystem::path& file, int quality = 90);

}  // namespace engine

namespace engine {

struct ImageSize {
    int width = 0;
    int height = 0;
};

// The size a PNG or JPEG header declares, read without decoding (so a
// caller can refuse a huge picture before its pixels are allocated); the
// size decode_image will decode. nullopt for bytes it would refuse.
std::optional<ImageSize> peek_image_size(const std::vector<uint8_t>& bytes);

}  // namespace engine
