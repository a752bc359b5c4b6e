/*
 * Round-trips small generated textures through the PNG and JPEG encoders and the decoder, in
 * memory and through files. The pictures come from one gradient helper, so the expected pixels are
 * known without image files on disk. PNG has to give back the same bytes, while JPEG may differ
 * slightly in colour and loses its alpha. The remaining tests count disk flushes during saves and
 * check that bad input gives an empty result and a logged error.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/log.h"
#include "engine/io/file_system.h"
#include "engine/render/image_codec.h"
#include "tests/support/test_engine.h"

using engine::Texture;

namespace {

// Red rises from left to right and green from top to bottom, both ending at exactly 255. The
// divisions by w - 1 and h - 1 need both sides to be at least 2.
Texture gradient(int w, int h) {
    Texture t;
    t.width = w;
    t.height = h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            t.rgba.push_back(static_cast<uint8_t>(x * 255 / (w - 1)));
            t.rgba.push_back(static_cast<uint8_t>(y * 255 / (h - 1)));
            t.rgba.push_back(128);
            // Two alpha levels let a codec that drops alpha be told from one that keeps it: at w =
            // 17, columns 0 to 7 get 255 and columns 8 to 16 get 64.
            t.rgba.push_back(static_cast<uint8_t>(x < w / 2 ? 255 : 64));
        }
    return t;
}

}  // namespace

TEST(ImageCodecTest, PngKeepsEveryPixelAndItsAlpha) {
    Texture original = gradient(17, 9);
    auto png = engine::encode_png(original);
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
    auto decoded = engine::decode_image(png);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 17);
    EXPECT_EQ(decoded->height, 9);
    EXPECT_EQ(decoded->rgba, original.rgba);
}

TEST(ImageCodecTest, JpegIsCloseAndOpaque) {
    Texture original = gradient(32, 16);
    auto jpg = engine::encode_jpg(original, 95);
    ASSERT_GT(jpg.size(), 2u);
    EXPECT_EQ(jpg[0], 0xFF);
    EXPECT_EQ(jpg[1], 0xD8);
    auto decoded = engine::decode_image(jpg);
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->width, 32);
    ASSERT_EQ(decoded->height, 16);
    int worst = 0;
    for (size_t i = 0; i < original.rgba.size(); i += 4) {
        for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(original.rgba[i + c] - decoded->rgba[i + c]));
        // The right half went in with alpha 64, so 255 here shows that transparency is dropped,
        // not stored. The colour comparison above leaves alpha out for that reason.
        EXPECT_EQ(decoded->rgba[i + 3], 255);
    }
    EXPECT_LT(worst, 24);
}

// Replaced whole, and without waiting for the disk: a picture a power loss
// takes costs nothing, a screenshot's sync costs a frame.
TEST(ImageCodecTest, FilesAreWrittenWholeAndNotFlushed) {
    testing_support::TempDir dir{"codec"};
    auto png = dir.path() / "shot.png";
    auto jpg = dir.path() / "datas" / "screencapture.jpg";
    ASSERT_TRUE(engine::files::create_directories(jpg.parent_path()));
    int flushes = 0;
    engine::files::set_flush_observer([&](const std::filesystem::path&) { ++flushes; });
    ASSERT_TRUE(engine::save_png(gradient(4, 4), png));
    ASSERT_TRUE(engine::save_jpg(gradient(4, 4), jpg));
    EXPECT_EQ(flushes, 0);
    // What the pictures are measured against: a durable replace flushes.
    ASSERT_TRUE(engine::files::replace_atomically(dir.path() / "kept", "x"));
    // The count was still 0 after both saves, so both flushes belong to this one replace. It also
    // proves that the observer works, without which the zero above would mean nothing.
    EXPECT_EQ(flushes, 2);
    engine::files::set_flush_observer({});
    for (const auto& file : {png, jpg}) {
        auto bytes = engine::files::read_bytes(file);
        ASSERT_TRUE(bytes) << file;
        EXPECT_TRUE(engine::decode_image(*bytes)) << file;
    }
}

TEST(ImageCodecTest, BadInputIsLoggedAndRefused) {
    engine::LogCapture log;
    EXPECT_FALSE(engine::decode_image({}));
    EXPECT_FALSE(engine::decode_image({'n', 'o', 'p', 'e', 0, 1, 2, 3}));
    auto truncated = engine::encode_png(gradient(8, 8));
    truncated.resize(truncated.size() / 2);
    EXPECT_FALSE(engine::decode_image(truncated));
    EXPECT_TRUE(engine::encode_png(Texture{}).empty());
    // A 4 x 4 texture needs 4 * 4 * 4 = 64 bytes and this one has 10, so the encoder has to
    // compare the buffer with the stated size before reading pixels.
    Texture short_pixels{4, 4, std::vector<uint8_t>(10)};
    EXPECT_TRUE(engine::encode_jpg(short_pixels).empty());
    // One error at least for each of the five refused calls above: three decodes and two encodes.
    EXPECT_GE(log.count_at_least(engine::LogLevel::Error), 5u);
}
