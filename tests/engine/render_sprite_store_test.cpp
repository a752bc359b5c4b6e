/*
 * Runs the sprite store against an archive built for each fixture test: text files and small PNGs
 * are written to a folder, zipped with cmake and opened through a real engine. Sprites are then
 * asked for in two ways, at once with get or by load_async, whose completions arrive in a later
 * frame or when a hold is released. A listed key without a usable picture gives a placeholder, and
 * an unknown one gives null and an error. The last two tests use an application folder without an
 * archive and the shipped one.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/io/file_system.h"
#include "engine/render/image_codec.h"
#include "engine/render/sprite_store.h"
#include "tests/support/test_engine.h"

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using engine::Sprite;
using engine::SpriteStore;
using SpritePtr = std::shared_ptr<const Sprite>;

namespace {

engine::Texture two_by_one(uint8_t r, uint8_t g, uint8_t b) {
    engine::Texture t;
    t.width = 2;
    t.height = 1;
    // One opaque pixel in the given colour and one half-transparent black pixel, so a decode that
    // lost either colour or alpha would show.
    t.rgba = {r, g, b, 255, 0, 0, 0, 128};
    return t;
}

// An application folder whose sprite archive lists "listed_a", "listed_b",
// "pictured" and "broken"; "pictured" and "unlisted" have pictures, and
// "broken" a file that is no picture.
class SpriteStoreTest : public ::testing::Test {
protected:
    // The files must be complete before they are zipped, and the archive must be in place before a
    // test makes its first lookup.
    void SetUp() override {
        auto src = app.path() / "src";
        // The list mixes line endings, a blank line, spaces around a key and a comment, so the
        // parser must clean up each line. Four keys remain.
        ASSERT_TRUE(engine::files::write_text(src / "sprites.txt", "listed_a\r\n\n  listed_b  \n# a comment\npictured\nbroken\n"));
        ASSERT_TRUE(engine::save_png(two_by_one(255, 0, 0), src / "pictured.png"));
        ASSERT_TRUE(engine::save_png(two_by_one(0, 0, 255), src / "unlisted.png"));
        ASSERT_TRUE(engine::files::write_text(src / "broken.png", "not a picture"));
        // Two rows are good. The row no_caption has no second column and bad_style names an
        // unknown style; these are the two warnings counted further down.
        ASSERT_TRUE(engine::files::write_text(src / "captions.tsv",
                                              "# key, caption, style\nlisted_a\t桌子\nlisted_b\t 露台 \tbackdrop\n"
                                              "no_caption\nbad_style\t海\tshiny\n"));
        // Running tar from inside src keeps folder names out of the archive, so the entry is
        // pictured.png and not src/pictured.png. The quotes let the temporary path contain spaces.
        std::string command = "cmake -E chdir \"" + src.string() + "\" cmake -E tar cf \"" +
                              (app.path() / "sprites.zip").string() + "\" --format=zip .";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;

        engine::EngineOptions options;
        options.paths.app_dir = app.path();
        options.paths.data_root = app.path() / "data";
        eng = std::make_unique<engine::Engine>(options);
        store = &engine::install_sprites(*eng);
    }

    // The engine goes first, while the folder it was given still exists. From here on store must
    // not be used.
    void TearDown() override { eng.reset(); }

    testing_support::TempDir app{"sprites"};
    std::unique_ptr<engine::Engine> eng;
    // Set from the reference install_sprites returns; the fixture does not own it.
    SpriteStore* store = nullptr;
};

}  // namespace

TEST_F(SpriteStoreTest, HeldCompletionsArriveInTheOrderTheyAreReleased) {
    store->set_hold(true);
    std::vector<std::string> arrived;
    auto record = [&](const std::string& tag) {
        // The tag is copied into the callback and tells apart two requests for the same key, such
        // as 1 and 4 below. A failed load would be recorded as null.
        return [&arrived, tag](SpritePtr s) { arrived.push_back(tag + ":" + (s ? s->key : "null")); };
    };
    store->load_async("listed_a", record("1"));
    store->load_async("pictured", record("2"));
    store->load_async("listed_b", record("3"));
    store->load_async("listed_a", record("4"));
    eng->step_frames(3);
    EXPECT_TRUE(arrived.empty());
    // One entry for each request, in the order of asking; the repeated listed_a is not merged.
    EXPECT_EQ(store->held_keys(), (std::vector<std::string>{"listed_a", "pictured", "listed_b", "listed_a"}));

    // Delivery happens inside release, with no frame in between, which is what lets a test choose
    // the order.
    EXPECT_TRUE(store->release("listed_b"));
    EXPECT_EQ(arrived, (std::vector<std::string>{"3:listed_b"}));
    // One call releases every request held for the key, the older first: 1, then 4.
    EXPECT_TRUE(store->release("listed_a"));
    EXPECT_EQ(arrived, (std::vector<std::string>{"3:listed_b", "1:listed_a", "4:listed_a"}));
    EXPECT_FALSE(store->release("listed_a")) << "nothing left to release";
    EXPECT_FALSE(store->release("never_asked"));
    store->release_all();
    EXPECT_EQ(arrived.back(), "2:pictured");
    EXPECT_TRUE(store->held_keys().empty());
}

TEST_F(SpriteStoreTest, CompletionsComeFromTheNextFrame) {
    SpritePtr got;
    bool done = false;
    store->load_async("listed_a", [&](SpritePtr s) { got = s, done = true; });
    EXPECT_FALSE(done) << "never inside the call";
    eng->step(1.0 / 60);
    ASSERT_TRUE(done);
    ASSERT_NE(got, nullptr);

    // A request made by a completion waits for the frame after.
    bool second = false;
    // The sprite listed_a was loaded just above, yet its completion still waits a frame. The first
    // step runs the outer completion, which queues the inner one; the second step runs that.
    store->load_async("listed_b", [&](SpritePtr) { store->load_async("listed_a", [&](SpritePtr) { second = true; }); });
    eng->step(1.0 / 60);
    EXPECT_FALSE(second);
    eng->step(1.0 / 60);
    EXPECT_TRUE(second);
}

TEST_F(SpriteStoreTest, ListedKeyWithoutPictureIsAPlaceholderWithoutError) {
    LogCapture log;
    SpritePtr a = store->get("listed_a");
    SpritePtr b = store->get("listed_b");  // trimmed of its spaces
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(a->placeholder());
    EXPECT_EQ(a->key, "listed_a");
    // The colour depends on the key alone, so it can be computed without the store.
    EXPECT_EQ(a->placeholder_color, engine::placeholder_color("listed_a"));
    EXPECT_NE(a->placeholder_color, b->placeholder_color);
    EXPECT_EQ(store->get("listed_a"), a) << "kept once loaded";
    EXPECT_FALSE(store->knows("# a comment"));
    // The capture began after the store was installed, so the caption table is read at the first
    // lookup and not before. The exact count also shows that placeholders themselves log no
    // warning.
    EXPECT_EQ(log.count_at_least(LogLevel::Warning), 2u) << "the two bad lines of the caption table";
}

TEST_F(SpriteStoreTest, PlaceholdersCarryTheirCaptionAndStyle) {
    SpritePtr a = store->get("listed_a");
    SpritePtr b = store->get("listed_b");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->caption, "桌子");
    EXPECT_FALSE(a->backdrop);
    EXPECT_EQ(b->caption, "露台") << "trimmed";
    EXPECT_TRUE(b->backdrop);
    SpritePtr broken = store->get("broken");
    ASSERT_TRUE(broken);
    // The key still resolves: a caption is optional, and a missing row is not an error.
    EXPECT_TRUE(broken->caption.empty()) << "no row: no caption";
}

TEST_F(SpriteStoreTest, PicturesDecodeListedOrNot) {
    for (auto [key, red, blue] : {std::tuple{"pictured", 255, 0}, std::tuple{"unlisted", 0, 255}}) {
        SpritePtr s = store->get(key);
        ASSERT_NE(s, nullptr) << key;
        // Stops here for a placeholder, because the checks below read through the texture.
        ASSERT_FALSE(s->placeholder()) << key;
        EXPECT_EQ(s->width(), 2);
        EXPECT_EQ(s->height(), 1);
        EXPECT_EQ(s->texture->rgba, (std::vector<uint8_t>{uint8_t(red), 0, uint8_t(blue), 255, 0, 0, 0, 128}));
    }
}

TEST_F(SpriteStoreTest, UnknownKeyFailsWithAnError) {
    LogCapture log;
    // Starts as a real sprite, so a null afterwards proves that the completion ran and was handed
    // null. A completion that never came would leave it set.
    SpritePtr got = std::make_shared<Sprite>();
    store->load_async("nope", [&](SpritePtr s) { got = s; });
    eng->step(1.0 / 60);
    EXPECT_EQ(got, nullptr);
    EXPECT_TRUE(log.contains(LogLevel::Error, "sprite key does not resolve: nope"));

    // The renderer's path reports a key once, however often it is drawn.
    log.clear();
    // A fresh key, because nope has already been reported above. Both calls return null, but the
    // second adds nothing to the log.
    EXPECT_EQ(store->get("nope2"), nullptr);
    EXPECT_EQ(store->get("nope2"), nullptr);
    EXPECT_EQ(log.count("nope2"), 1u);
}

TEST_F(SpriteStoreTest, ListedKeyWithABrokenPictureFallsBackToItsPlaceholder) {
    LogCapture log;
    SpritePtr s = store->get("broken");
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->placeholder());
    // The failed decode is still reported, so the placeholder does not hide a damaged file.
    EXPECT_TRUE(log.contains(LogLevel::Error, "broken.png"));
}

TEST(SpriteStoreArchiveTest, WithoutTheArchiveNoKeyResolves) {
    testing_support::TempDir app{"no-sprites"};
    engine::EngineOptions options;
    options.paths.app_dir = app.path();
    options.paths.data_root = app.path() / "data";
    engine::Engine eng(options);
    SpriteStore& store = engine::install_sprites(eng);
    LogCapture log;
    EXPECT_EQ(store.get("up_st_04_no_0"), nullptr);
    EXPECT_EQ(store.get("anything"), nullptr);
    // The capture starts after install_sprites, so this message comes from the lookups. Two
    // different keys produce it once: the failure belongs to the archive and not to a key.
    EXPECT_EQ(log.count("sprite archive sprites cannot be opened"), 1u);
}

// The shipped archive knows every key the room's code boxes ask for.
TEST(SpriteStoreArchiveTest, ShippedArchiveKnowsTheCodeBoxSymbols) {
    testing_support::TestEngine eng{"shipped-sprites"};
    SpriteStore& store = engine::install_sprites(*eng);
    std::vector<std::string> keys;
    // Both ends are included, and two_digits pads numbers below 10 with a zero: 1 to 6 gives
    // up_st_06_moji_01 to up_st_06_moji_06.
    auto range = [&](const std::string& prefix, int from, int to, bool two_digits) {
        for (int i = from; i <= to; ++i)
            keys.push_back(prefix + (two_digits && i < 10 ? "0" : "") + std::to_string(i));
    };
    range("up_st_04_no_", 0, 9, false);
    range("up_st_06_moji_", 1, 6, true);
    range("up_st_03_mark_", 1, 6, false);
    range("up_st_10_light_", 1, 4, false);
    range("up_st_06_color_", 1, 7, false);
    range("up_st_07_btn_", 1, 5, true);
    range("up_st_12_btn_", 1, 6, true);
    range("mark_st_14_", 0, 6, true);
    range("up_st_11_btn_a_", 1, 6, true);
    for (char c : std::string("abejlort")) keys.push_back(std::string("up_st_13_btn_") + c);
    // The ranges give 10 + 6 + 6 + 4 + 7 + 5 + 6 + 7 + 6 = 57 keys and the letters 8 more. The
    // check catches a slip in the ranges, which would otherwise quietly test fewer keys.
    ASSERT_EQ(keys.size(), 65u);
    LogCapture log;
    for (const auto& key : keys) EXPECT_NE(store.get(key), nullptr) << key;
    // Needed beside the null check, since a listed key with a broken picture returns a placeholder
    // and only the log tells.
    EXPECT_EQ(log.count_at_least(LogLevel::Error), 0u);
}
