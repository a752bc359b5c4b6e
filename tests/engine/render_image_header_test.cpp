/*
 * Checks that the header reader, the size peek and the full decoder agree on which bytes are a
 * picture and how large it is. Real files come from the encoders; the rest are assembled byte by
 * byte from PNG chunks and JPEG segments, joined with the + defined here. Good input must give the
 * same size by the routes tested, and broken input must be refused by all three, with a reason
 * from the header reader.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/image_codec.h"
#include "engine/render/image_header.h"
#include "tests/support/pictures.h"
#include "tests/support/test_engine.h"

using engine::ImageFormat;
using engine::read_image_header;
using testing_support::plain_texture;
using Bytes = std::vector<uint8_t>;

namespace {

// The left side is taken by value and returned, so a chain such as soi + sof(8, 8) + eoi grows a
// copy and leaves the shared constants unchanged.
Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Writes big-endian, as PNG stores its numbers: 0x1F0000BD becomes 1F 00 00 BD. It overwrites in
// place and does not grow the vector, so at + 4 must not exceed its size.
void put32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

// A chunk with a zero CRC: the header reader does not check CRCs.
Bytes chunk(const char* type, const Bytes& data) {
    // The eight bytes are the length and the type. The length counts the data alone, so a 13-byte
    // IHDR says 13 and takes 25 bytes in all.
    Bytes c(8);
    put32(c, 0, static_cast<uint32_t>(data.size()));
    std::memcpy(c.data() + 4, type, 4);
    return c + data + Bytes{0, 0, 0, 0};
}

const Bytes png_signature{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
// Width and height as four bytes each, then bit depth 8, colour type 6 (RGBA) and zeros for
// compression, filter and interlace.
const Bytes ihdr_16x16{0, 0, 0, 16, 0, 0, 0, 16, 8, 6, 0, 0, 0};

// Where the first IDAT chunk of an encoded PNG starts.
size_t idat_at(const Bytes& png) {
    // Chunks begin right after the 8-byte signature. The loop condition guarantees that the length
    // and type can be read before they are looked at.
    for (size_t at = 8; at + 8 <= png.size();) {
        uint32_t length = (uint32_t(png[at]) << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) | png[at + 3];
        if (std::memcmp(png.data() + at + 4, "IDAT", 4) == 0) return at;
        // The 12 covers length, type and CRC. From the IHDR at 8 this goes to 8 + 12 + 13 = 33.
        at += 12 + length;
    }
    // Zero cannot be mistaken for a chunk, since the signature occupies that position.
    return 0;
}

// A frame header of w x h with three components.
Bytes sof(int w, int h) {
    // JPEG stores the height before the width, the reverse of the parameters. The length 0x0011 is
    // 17: its own two bytes, precision, two sizes, the component count and three components of
    // three bytes. With the marker the segment is 19 bytes long.
    return {0xFF, 0xC0, 0x00, 0x11, 0x08, uint8_t(h >> 8), uint8_t(h), uint8_t(w >> 8), uint8_t(w),
            0x03, 0x01, 0x22, 0x00, 0x02, 0x11, 0x01, 0x03, 0x11, 0x01};
}
const Bytes soi{0xFF, 0xD8};
// The declared length of 8 covers the scan header up to the 0x00 after 0x3F; the last two bytes
// stand in the place of the compressed data.
const Bytes sos{0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x3F, 0x00, 0x12, 0x34};
const Bytes eoi{0xFF, 0xD9};

}  // namespace

TEST(ImageHeaderTest, EncodedPicturesReadAsTheyDecode) {
    for (auto format : {ImageFormat::Png, ImageFormat::Jpeg}) {
        // Unequal sides, so that a reader that swaps width and height fails.
        const engine::Texture picture = plain_texture(21, 13);
        Bytes bytes = format == ImageFormat::Png ? engine::encode_png(picture) : engine::encode_jpg(picture);
        auto header = read_image_header(bytes);
        ASSERT_TRUE(header);
        EXPECT_EQ(header->format, format);
        EXPECT_EQ(header->width, 21);
        EXPECT_EQ(header->height, 13);
        auto decoded = engine::decode_image(bytes);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->width, 21);
        EXPECT_EQ(decoded->height, 13);
    }
}

TEST(ImageHeaderTest, JpegMarkersAreFoundPastFillAndStrayBytesAsTheDecoderFindsThem) {
    const Bytes jpg = engine::encode_jpg(plain_texture(24, 10));
    // The bytes below are spliced in right after the two-byte start marker, which is only a
    // segment boundary if a marker follows there.
    ASSERT_EQ(jpg[2], 0xFF);
    // Fill bytes and stray bytes (a stuffed FF 00 among them) before the
    // first segment: the decoder skips them, and so must the header.
    const Bytes padded = soi + Bytes{0xFF, 0xFF, 0x00, 0x12, 0xFF, 0x00, 0x34, 0xFF, 0xFF} + Bytes(jpg.begin() + 2, jpg.end());
    auto header = read_image_header(padded);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->width, 24);
    EXPECT_EQ(header->height, 10);
    engine::LogCapture quiet;
    auto decoded = engine::decode_image(padded);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 24);
    EXPECT_EQ(decoded->height, 10);
}

TEST(ImageHeaderTest, AStuffedByteCannotHideTheRealFrame) {
    // A reader that took FF 00 for a segment would jump by the next two
    // bytes (00 08) into the comment and find a 16 x 16 frame there; the
    // decoder skips FF 00 and the two bytes, reads the comment whole and
    // decodes the 8000 x 8000 frame after it.
    const Bytes comment = Bytes{0xFF, 0xFE, 0x00, 0x17, 'x', 'x'} + sof(16, 16);
    // The comment length 0x17 is 23: two length bytes, two x and the 19 bytes of the inner frame,
    // so the small frame lies wholly inside the comment. Taking 00 08 as a length would skip those
    // two bytes and the six after them (FF FE 00 17 x x) and land exactly on it.
    const Bytes bytes = soi + Bytes{0xFF, 0x00, 0x00, 0x08} + comment + sof(8000, 8000) + sos + eoi;
    auto header = read_image_header(bytes);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->width, 8000);
    EXPECT_EQ(header->height, 8000);
    auto size = engine::peek_image_size(bytes);
    ASSERT_TRUE(size);
    EXPECT_EQ(size->width, 8000);
}

TEST(ImageHeaderTest, BrokenOrForeignBytesAreRefused) {
    Bytes png = engine::encode_png(plain_texture(16, 16));
    Bytes spinning = png;  // the data chunk declares 0x1F0000BD bytes
    put32(spinning, idat_at(spinning), 0x1F0000BD);
    // An IEND chunk has no data, so its 12 bytes are the whole end of the file.
    Bytes no_end(png.begin(), png.end() - 12);
    Bytes long_chunk = png;
    // This is 2^31, one more than the largest chunk length PNG permits. It would turn negative in
    // a signed 32-bit integer.
    put32(long_chunk, idat_at(long_chunk), 0x80000000u);
    Bytes compressed = png_signature + chunk("IHDR", ihdr_16x16);
    // Each chunk has the keyword k, its terminator, compression method 0 and the first two bytes
    // of a zlib stream. Around the nine of them the order is that of a complete PNG: header, data,
    // end.
    for (int i = 0; i < 9; ++i) compressed = compressed + chunk("zTXt", {'k', 0, 0, 0x78, 0x9C});
    compressed = compressed + chunk("IDAT", {0x78, 0x9C}) + chunk("IEND", {});

    const Bytes jpg = engine::encode_jpg(plain_texture(8, 8));
    // Leaves the start marker, the next marker, its length and two bytes of the body, so the
    // segment claims more than there is.
    Bytes cut_segment(jpg.begin(), jpg.begin() + 8);
    // Start, frame and end marker are in their places, so the number of scans is what sets this
    // file apart from an acceptable one.
    Bytes many_scans = soi + sof(8, 8);
    for (int i = 0; i < 101; ++i) many_scans = many_scans + sos;
    many_scans = many_scans + eoi;
    const std::string svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"6000\" height=\"6000\"><rect width=\"6000\" "
        "height=\"6000\"/></svg>";

    struct Case {
        const char* name;
        Bytes bytes;
    };
    const std::vector<Case> cases = {
        {"PNG chunk past the body", spinning},
        {"PNG without its end chunk", no_end},
        {"PNG chunk length over 2^31", long_chunk},
        {"PNG signature only", png_signature},
        {"PNG with a data chunk first", png_signature + chunk("IDAT", {1}) + chunk("IEND", {})},
        {"PNG without data", png_signature + chunk("IHDR", ihdr_16x16) + chunk("IEND", {})},
        {"PNG of zero width", png_signature + chunk("IHDR", {0, 0, 0, 0, 0, 0, 0, 16, 8, 6, 0, 0, 0}) +
                                  chunk("IDAT", {0}) + chunk("IEND", {})},
        {"PNG with many compressed chunks", compressed},
        {"JPEG segment past the body", cut_segment},
        {"JPEG without a frame", soi + sos + eoi},
        {"JPEG scan before the frame", soi + sos + sof(8, 8) + eoi},
        {"JPEG with two frames", soi + sof(8, 8) + sof(9000, 9000) + sos + eoi},
        {"JPEG frame of zero height", soi + sof(8, 0) + sos + eoi},
        {"JPEG ending before a scan", soi + sof(8, 8) + eoi},
        {"JPEG with a second start", soi + soi + sof(8, 8) + sos + eoi},
        {"JPEG with 101 scans", many_scans},
        {"start marker only", soi},
        {"SVG", Bytes(svg.begin(), svg.end())},
        {"GIF", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0}},
        {"BMP", {'B', 'M', 0x3A, 0, 0, 0, 0, 0, 0, 0, 0x36, 0, 0, 0}},
        {"nothing", {}},
    };
    engine::LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        EXPECT_FALSE(read_image_header(c.bytes, &why));
        // A refusal must give its reason, except for empty input, where the text may stay empty.
        EXPECT_FALSE(why.empty() && !c.bytes.empty());
        EXPECT_FALSE(engine::peek_image_size(c.bytes));
        EXPECT_FALSE(engine::decode_image(c.bytes));
    }
}
