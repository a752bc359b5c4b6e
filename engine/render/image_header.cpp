#include "engine/render/image_header.h"

#include <cstring>

namespace engine {

namespace {

// More scans than any encoder writes (a progressive JPEG has about ten);
// each scan makes the decoder go over the whole picture again.
constexpr int kMaxJpegScans = 100;
// Compressed text and colour-profile chunks are inflated before the pixels.
constexpr int kMaxPngCompressedChunks = 8;

uint32_t big_endian(const std::vector<uint8_t>& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | b[at + i];
    return v;
}

std::optional<ImageHeader> refuse(std::string* why, const char* reason) {
    if (why) *why = reason;
    return std::nullopt;
}

bool is_png(const std::vector<uint8_t>& b) {
    static const uint8_t signature[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    return b.size() >= 8 && std::memcmp(b.data(), signature, 8) == 0;
}

bool is_jpeg(const std::vector<uint8_t>& b) { return b.size() >= 2 && b[0] == 0xFF && b[1] == 0xD8; }

std::optional<ImageHeader> read_png(const std::vector<uint8_t>& b, std::string* why) {
    ImageHeader header{ImageFormat::Png};
    size_t at = 8;
    int compressed = 0;
    bool first = true, data = false;
    while (true) {
        if (b.size() - at < 12) return refuse(why, "PNG chunk runs past the end");
        const uint32_t length = big_endian(b, at, 4);
        if (length > 0x7FFFFFFFu) return refuse(why, "PNG chunk length out of range");
        if (b.size() - at - 12 < length) return refuse(why, "PNG chunk runs past the end");
        const char* type = reinterpret_cast<const char*>(b.data() + at + 4);
        if (first) {
            if (std::memcmp(type, "IHDR", 4) != 0 || length != 13) return refuse(why, "PNG does not start with its header");
            header.width = static_cast<int>(big_endian(b, at + 8, 4) & 0x7FFFFFFF);
            header.height = static_cast<int>(big_endian(b, at + 12, 4) & 0x7FFFFFFF);
            first = false;
        }
        if (std::memcmp(type, "IDAT", 4) == 0) data = true;
        if (std::memcmp(type, "zTXt", 4) == 0 || std::memcmp(type, "iTXt", 4) == 0 ||
            std::memcmp(type, "iCCP", 4) == 0) {
            if (++compressed > kMaxPngCompressedChunks) return refuse(why, "PNG has too many compressed chunks");
        }
        at += 12 + length;
        if (std::memcmp(type, "IEND", 4) == 0) break;
    }
    if (!data) return refuse(why, "PNG has no image data");
    if (header.width <= 0 || header.height <= 0) return refuse(why, "PNG declares no pixels");
    return header;
}

// The marker after `at`, as libjpeg's next_marker finds it: anything up to
// an FF is skipped, fill FFs are skipped, and FF 00 (a stuffed byte, not a
// marker) is skipped with them. Returns the marker code with `at` past it;
// 0 when the bytes end first.
uint8_t next_marker(const std::vector<uint8_t>& b, size_t& at) {
    while (at < b.size()) {
        if (b[at++] != 0xFF) continue;
        while (at < b.size() && b[at] == 0xFF) ++at;
        if (at >= b.size()) return 0;
        const uint8_t code = b[at++];
        if (code != 0x00) return code;
    }
    return 0;
}

// Past the entropy-coded data of a scan: up to the first FF that is not
// followed by 00 (stuffing), FF (fill) or a restart marker.
void skip_scan_data(const std::vector<uint8_t>& b, size_t& at) {
    while (at + 1 < b.size()) {
        if (b[at] != 0xFF) {
            ++at;
            continue;
        }
        const uint8_t next = b[at + 1];
        if (next == 0x00 || (next >= 0xD0 && next <= 0xD7)) at += 2;
        else if (next == 0xFF) ++at;
        else return;
    }
    at = b.size();
}

bool is_frame(uint8_t m) { return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC; }

std::optional<ImageHeader> read_jpeg(const std::vector<uint8_t>& b, std::string* why) {
    ImageHeader header{ImageFormat::Jpeg};
    bool frame = false;
    int scans = 0;
    size_t at = 2;
    while (true) {
        const uint8_t marker = next_marker(b, at);
        if (marker == 0) {
            // libjpeg ends a picture cut short as if it were whole.
            if (scans > 0) break;
            return refuse(why, frame ? "JPEG has no scan" : "JPEG has no frame");
        }
        if (marker == 0xD9) {
            if (scans > 0) break;
            return refuse(why, "JPEG ends before its first scan");
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;
        if (marker == 0xD8) return refuse(why, "JPEG has a second start marker");
        if (b.size() - at < 2) return refuse(why, "JPEG segment runs past the end");
        const uint32_t length = big_endian(b, at, 2);
        if (length < 2 || b.size() - at < length) return refuse(why, "JPEG segment runs past the end");
        if (is_frame(marker)) {
            if (frame) return refuse(why, "JPEG has two frames");
            if (length < 8) return refuse(why, "JPEG frame header is too short");
            header.height = static_cast<int>(big_endian(b, at + 3, 2));
            header.width = static_cast<int>(big_endian(b, at + 5, 2));
            if (header.width <= 0 || header.height <= 0) return refuse(why, "JPEG declares no pixels");
            frame = true;
        }
        at += length;
        if (marker == 0xDA) {
            if (!frame) return refuse(why, "JPEG scan before its frame");
            if (++scans > kMaxJpegScans) return refuse(why, "JPEG has too many scans");
            skip_scan_data(b, at);
        }
    }
    return header;
}

}  // namespace

std::optional<ImageHeader> read_image_header(const std::vector<uint8_t>& bytes, std::string* why) {
    if (is_png(bytes)) return read_png(bytes, why);
    if (is_jpeg(bytes)) return read_jpeg(bytes, why);
    return refuse(why, "neither PNG nor JPEG");
}

}  // namespace engine
