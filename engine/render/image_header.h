#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

enum class ImageFormat { Png, Jpeg };

struct ImageHeader {
    ImageFormat format = ImageFormat::Png;
    int width = 0;
    int height = 0;
};

// Reads the structure of a PNG or JPEG without decoding its pixels, the way
// the decoders will read it, so that bytes from outside can be refused
// before a decoder spends time or memory on them. A PNG must be whole: every
// chunk inside the bytes, from IHDR to IEND. A JPEG's markers are walked as
// libjpeg walks them (bytes between segments, stuffed FF 00 and fill FFs are
// skipped), so the frame found is the one the decoder will decode; the
// number of scans is bounded. nullopt, with the reason in `why`, for
// anything else, other formats included.
std::optional<ImageHeader> read_image_header(const std::vector<uint8_t>& bytes, std::string* why = nullptr);

}  // namespace engine
