/*
 * Draws a small known scene in software and checks single pixels of the result. The fixture builds
 * the same canvas before each test; a test may then change nodes, runs a frame and calls
 * render_frame, or drives a Renderer on its own SDL surface to see when drawing is skipped. Canvas
 * positions count upwards from the bottom while pixel rows count downwards from the top, so at
 * half size the canvas point (50, 50) is pixel (25, 543) of a 320×568 frame. Changing a size or
 * position in the fixture moves the sampled pixels of several tests.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/log.h"
#include "engine/io/file_system.h"
#include "engine/render/fonts.h"
#include "engine/render/image_codec.h"
#include "engine/render/renderer.h"
#include "engine/render/screen_capture.h"
#include "engine/render/sprite_store.h"
#include "engine/scene/overlay.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "tests/support/test_engine.h"

using engine::Color;
using engine::Node;
using engine::Texture;
using engine::Vec2;

namespace {

struct Rgb {
    int r, g, b;
};

// Rows follow one another without padding, four bytes a pixel, and alpha is ignored. In a frame
// 320 wide, (5, 300) starts at byte (300 * 320 + 5) * 4 = 384020. There is no bounds check, so x
// and y must lie inside the texture.
Rgb pixel(const Texture& t, int x, int y) {
    const uint8_t* p = &t.rgba[(static_cast<size_t>(y) * t.width + x) * 4];
    return {p[0], p[1], p[2]};
}

::testing::AssertionResult near(const Texture& t, int x, int y, Rgb want, int tolerance = 3) {
    Rgb got = pixel(t, x, y);
    // Compares channel by channel. The tolerance absorbs rounding in blending, where half of 255
    // may come out as 127 or 128.
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << "," << y << ") is " << got.r << "," << got.g << ","
                                         << got.b << ", wanted " << want.r << "," << want.g << "," << want.b;
}

Rgb rgb(Color c) { return {int(std::lround(c.r * 255)), int(std::lround(c.g * 255)), int(std::lround(c.b * 255))}; }

// Black at half alpha halves whatever lies under it: red 255 becomes about 128, and black stays
// black.
struct Tint : engine::Component {
    void on_overlay(engine::OverlayPainter& painter) override { painter.fill_screen({0, 0, 0, 0.5f}); }
};

// A canvas of 640×1136 units drawn at half size (320×568 pixels): a red
// background, a blue panel with a green one in front of it, a white square
// under a half-transparent group, a placeholder symbol, a raw texture, a
// label, and things that must not show.
class RenderFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::install_sprites(*eng);
        canvas = eng->tree().create_node("Canvas");
        canvas->add_component<engine::Canvas>();
        canvas->rect().stretch_to_parent();

        // Anchors at opposite corners with no extra size make the picture fill its parent.
        image("Back", canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0}, {1, 0, 0, 1});
        // 200 units become 100 pixels around the centre: columns 110 to 210, rows 234 to 334. The
        // next picture covers 135 to 185 and 259 to 309, leaving a blue rim to sample.
        image("Panel", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200}, {0, 0, 1, 1});
        image("Front", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, {0, 1, 0, 1});

        Node* faded = eng->tree().create_node("Faded", canvas);
        faded->rect().stretch_to_parent();
        faded->add_component<engine::CanvasGroup>()->alpha = 0.5f;
        image("White", faded, {0, 0}, {0, 0}, {50, 50}, {100, 100}, {1, 1, 1, 1});

        // Three ways of not showing: zero alpha, an inactive node and a disabled component. They
        // stand side by side along the bottom, centred on pixel columns 75, 125 and 175, where the
        // red background must remain.
        image("Clear", canvas, {0, 0}, {0, 0}, {150, 50}, {100, 100}, {1, 1, 1, 0});
        image("Inactive", canvas, {0, 0}, {0, 0}, {250, 50}, {100, 100}, {1, 1, 1, 1})->node().set_active(false);
        image("Disabled", canvas, {0, 0}, {0, 0}, {350, 50}, {100, 100}, {1, 1, 1, 1})->set_enabled(false);

        // Anchored to the top right corner, this covers pixel columns 220 to 320 and rows 0 to 50.
        auto* symbol = image("Symbol", canvas, {1, 1}, {1, 1}, {-100, -50}, {200, 100}, {1, 1, 1, 1});
        symbol->sprite = "slot_off";

        Node* photo = eng->tree().create_node("Photo", canvas);
        place(photo, {0, 1}, {0, 1}, {50, -50}, {100, 100});
        // Four RGBA texels, top row first: yellow, cyan, then magenta, white. Stretched over 50×50
        // pixels, a texel covers 25×25.
        Texture checker{2, 2, {255, 255, 0, 255, 0, 255, 255, 255, 255, 0, 255, 255, 255, 255, 255, 255}};
        photo->add_component<engine::RawImage>()->set_texture(checker);

        Node* label = eng->tree().create_node("Label", canvas);
        place(label, {0.5f, 0}, {0.5f, 0}, {0, 150}, {400, 100});
        auto* text = label->add_component<engine::Text>();
        text->text = "正解 OK";
        text->font_size = 60;
        text->color = {1, 1, 1, 1};
        text->alignment = engine::TextAlignment::MiddleCenter;
        eng.frames(1);
    }

    // When both anchors are the same point, size is the node's full size; when they are apart, it
    // is added to the stretched size, so {0, 0} then means an exact fit.
    static void place(Node* n, Vec2 anchor_min, Vec2 anchor_max, Vec2 pos, Vec2 size) {
        n->rect().anchor_min = anchor_min;
        n->rect().anchor_max = anchor_max;
        n->rect().anchored_position = pos;
        n->rect().size_delta = size;
    }

    // Siblings are drawn in the order they are created, so the order of calls decides what lies in
    // front. The component is returned so that a caller can set a sprite or switch it off.
    engine::Image* image(const std::string& name, Node* parent, Vec2 anchor_min, Vec2 anchor_max, Vec2 pos, Vec2 size,
                         Color color) {
        Node* n = eng->tree().create_node(name, parent);
        place(n, anchor_min, anchor_max, pos, size);
        auto* img = n->add_component<engine::Image>();
        img->color = color;
        return img;
    }

    testing_support::TestEngine eng{"render"};
    Node* canvas = nullptr;
};

}  // namespace

TEST_F(RenderFrameTest, DrawsTheSceneInHierarchyOrderWithGroupAlpha) {
    Texture frame = engine::render_frame(*eng, 320, 568);
    // The pixel reads below are unchecked, so a wrong size has to end the test here.
    ASSERT_EQ(frame.width, 320);
    ASSERT_EQ(frame.height, 568);
    EXPECT_TRUE(near(frame, 5, 300, {255, 0, 0}));      // background
    EXPECT_TRUE(near(frame, 115, 240, {0, 0, 255}));    // panel corner
    EXPECT_TRUE(near(frame, 160, 284, {0, 255, 0}));    // the later sibling is in front
    EXPECT_TRUE(near(frame, 25, 543, {255, 128, 128}));  // white at half alpha over red
    for (int x : {75, 125, 175}) EXPECT_TRUE(near(frame, x, 543, {255, 0, 0})) << "transparent, inactive, disabled";
    // The raw texture is stretched: one texel a quadrant.
    EXPECT_TRUE(near(frame, 12, 12, {255, 255, 0}));
    EXPECT_TRUE(near(frame, 37, 12, {0, 255, 255}));
    EXPECT_TRUE(near(frame, 12, 37, {255, 0, 255}));
    EXPECT_TRUE(near(frame, 37, 37, {255, 255, 255}));
    // A listed key without a picture: a panel of the key's colour.
    EXPECT_TRUE(near(frame, 318 - 96, 4, rgb(engine::placeholder_color("slot_off")), 4));

    // Without a usable font there are no glyphs to look for, so this part is skipped.
    if (engine::Fonts::instance().available()) {
        int lit = 0;
        // The background has no green and the text is white, so a high green value marks a glyph
        // pixel. The count needs to pass 100, not match a shape, which would depend on the font.
        for (int y = 475; y < 525; ++y)
            for (int x = 60; x < 260; ++x) lit += pixel(frame, x, y).g > 200;
        EXPECT_GT(lit, 100) << "the label's glyphs are drawn";
        EXPECT_TRUE(near(frame, 62, 477, {255, 0, 0})) << "away from the glyphs the background shows";
    }
}

TEST_F(RenderFrameTest, OverlayTintsCoverTheWholeScreenAndTheCanvasIsLetterboxed) {
    canvas->add_component<Tint>();
    eng.frames(1);
    // The canvas fits by height at scale 0.5 and is 320 pixels wide, leaving a bar of (400 - 320)
    // / 2 = 40 on either side. Column 10 is therefore in the bar, and column 45 is just inside the
    // canvas.
    Texture frame = engine::render_frame(*eng, 400, 568);
    EXPECT_TRUE(near(frame, 10, 300, {0, 0, 0})) << "letterbox bar";
    EXPECT_TRUE(near(frame, 45, 300, {128, 0, 0})) << "red under the half-black tint";
    EXPECT_TRUE(near(frame, 200, 284, {0, 128, 0}));
}

TEST_F(RenderFrameTest, NothingIsDrawnBesideTheCanvasWideOrTall) {
    // A page beside the canvas, as the paged walls lie, and a tint.
    image("Left", canvas, {0, 0}, {1, 1}, {-640, 0}, {0, 0}, {0, 0, 1, 1});
    // Shifted by exactly one canvas height, this page touches the top edge, as the other touches
    // the left one. If drawing were not clipped to the canvas, they would show blue in the bars.
    image("Above", canvas, {0, 0}, {1, 1}, {0, 1136}, {0, 0}, {0, 0, 1, 1});
    canvas->add_component<Tint>();
    eng.frames(1);
    struct Size {
        int width, height;
        engine::Rect canvas;
    };
    // Expected canvas areas, rounded to whole pixels. For 1000×600 the scale is 600 / 1136, giving
    // a width of 338 and a left edge at (1000 - 338) / 2 = 331. For 400×1200 it is 400 / 640,
    // giving a height of 710 and a top edge at 245.
    for (Size size : {Size{1000, 600, {331, 0, 338, 600}}, Size{400, 1200, {0, 245, 400, 710}}}) {
        Texture frame = engine::render_frame(*eng, size.width, size.height);
        const engine::Rect& c = size.canvas;
        int lit_outside = 0;
        for (int y = 0; y < frame.height; ++y)
            for (int x = 0; x < frame.width; ++x) {
                // Leaves one pixel of slack on every side, since the true edges fall between
                // pixels.
                bool inside = x >= c.x - 1 && x <= c.x + c.width && y >= c.y - 1 && y <= c.y + c.height;
                Rgb p = pixel(frame, x, y);
                if (!inside && (p.r || p.g || p.b)) ++lit_outside;
            }
        EXPECT_EQ(lit_outside, 0) << size.width << "x" << size.height;
        EXPECT_TRUE(near(frame, int(c.x + 3), int(c.y + c.height / 2), {128, 0, 0})) << "the canvas, tinted";
    }
}

TEST_F(RenderFrameTest, CameraViewportAndBackground) {
    Node* cam = eng->tree().create_node("Main Camera");
    auto* camera = cam->add_component<engine::Camera>();
    // The viewport is in fractions of the screen with y counted from the bottom. Here it covers
    // pixel rows 0 to 283, and the canvas fits into it at scale 0.25, 160 pixels wide from column
    // 80 to 240.
    camera->viewport = {0, 0.5f, 1, 0.5f};  // the top half
    camera->background = {0, 0, 1, 1};
    // The red background would cover the whole canvas and hide the camera's colour.
    canvas->find("Back")->set_active(false);
    eng.frames(1);
    Texture frame = engine::render_frame(*eng, 320, 568);
    EXPECT_TRUE(near(frame, 5, 400, {0, 0, 0})) << "outside the viewport";
    EXPECT_TRUE(near(frame, 5, 100, {0, 0, 0})) << "beside the canvas: a bar";
    EXPECT_TRUE(near(frame, 85, 100, {0, 0, 255})) << "the camera's background on the canvas";
    EXPECT_TRUE(near(frame, 160, 142, {0, 255, 0})) << "the canvas is fitted into the viewport";
    EXPECT_TRUE(near(frame, 82, 142, {0, 0, 255}));
}

TEST_F(RenderFrameTest, ScreenshotIsAPngOfTheScreen) {
    engine::Screen::set_size(160, 284);
    testing_support::TempDir dir{"shots"};
    auto file = dir.path() / "shot.png";
    bool ok = engine::save_screenshot(*eng, file);
    // The screen size is shared beyond this test, so it is put back before the first ASSERT, which
    // could leave the test early.
    engine::Screen::set_size(640, 1136);
    ASSERT_TRUE(ok);
    auto bytes = engine::files::read_bytes(file);
    ASSERT_TRUE(bytes);
    auto shot = engine::decode_image(*bytes);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width, 160);
    EXPECT_EQ(shot->height, 284);
    EXPECT_TRUE(near(*shot, 80, 142, {0, 255, 0}));

    engine::LogCapture log;
    // The path is the folder itself, so writing must fail, return false and log an error. The
    // capture starts after the good screenshot and sees just this attempt.
    EXPECT_FALSE(engine::save_screenshot(*eng, dir.path())) << "a folder is in the way";
    EXPECT_GE(log.count_at_least(engine::LogLevel::Error), 1u);
}

// A negative scale mirrors a picture: the shell's hinge, on the left of its
// picture, is drawn on the right.
TEST_F(RenderFrameTest, ANegativeScaleMirrorsThePicture) {
    // Clears the fixture's scene from view so that nothing overlaps the two pictures.
    for (Node* child : canvas->children()) child->set_active(false);
    auto* plain = image("Shell", canvas, {0, 0}, {0, 0}, {200, 568}, {200, 200}, {1, 1, 1, 1});
    plain->sprite = "clue_shell";
    auto* mirrored = image("Mirrored", canvas, {0, 0}, {0, 0}, {440, 568}, {200, 200}, {1, 1, 1, 1});
    mirrored->sprite = "clue_shell";
    // The mirroring happens about the middle of the picture, so it keeps its place at columns 170
    // to 270. The hinge, 18 pixels from the left edge at column 68, moves to 18 from the right
    // edge, 270 - 18 = 252.
    mirrored->node().rect().scale = {-1, 1};
    eng.frames(1);
    Texture frame = engine::render_frame(*eng, 320, 568);
    // Compared with a tolerance of 12 instead of 3. The opposite side is checked too, so a picture
    // with this colour on both sides would fail.
    const Rgb hinge{179, 102, 77};
    EXPECT_TRUE(near(frame, 68, 277, hinge, 12)) << "the hinge on the left";
    EXPECT_FALSE(near(frame, 132, 277, hinge, 12));
    EXPECT_TRUE(near(frame, 252, 277, hinge, 12)) << "mirrored: the hinge on the right";
    EXPECT_FALSE(near(frame, 188, 277, hinge, 12));
}

// A frame like the one the target holds is not drawn again; any change, a
// new picture in the same place included, is.
TEST_F(RenderFrameTest, OnlyAChangedFrameIsDrawnAgain) {
    // This format keeps the bytes in the order red, green, blue, alpha on any machine, which is
    // the order pixel() reads.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 320, 568, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    SDL_Renderer* target = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(target, nullptr);
    auto read = [&] {
        // SDL may hold drawing commands back in a batch; without the flush the surface could still
        // show the earlier picture.
        SDL_RenderFlush(target);
        Texture t{surface->w, surface->h, {}};
        // Copies whole surface rows. pixel() finds the right place because a row of 320 four-byte
        // pixels is 1280 bytes with no padding.
        t.rgba.resize(static_cast<size_t>(surface->pitch) * surface->h);
        std::memcpy(t.rgba.data(), surface->pixels, t.rgba.size());
        return t;
    };
    {
        // The inner block ends this renderer's life before the SDL target it draws to is
        // destroyed.
        engine::Renderer renderer(target);
        EXPECT_TRUE(renderer.draw_frame(*eng, 320, 568));
        EXPECT_FALSE(renderer.draw_frame(*eng, 320, 568)) << "the same frame";
        EXPECT_TRUE(near(read(), 160, 284, {0, 255, 0})) << "what was drawn stays";

        canvas->find("Front")->get_component<engine::Image>()->color = {1, 1, 0, 1};
        EXPECT_TRUE(renderer.draw_frame(*eng, 320, 568)) << "a colour changed";
        EXPECT_TRUE(near(read(), 160, 284, {255, 255, 0}));
        EXPECT_FALSE(renderer.draw_frame(*eng, 320, 568));

        // Another texture of the same size may land at the freed one's address.
        for (uint8_t shade : {uint8_t{10}, uint8_t{200}}) {
            Texture grey{2, 2, {}};
            for (int i = 0; i < 4; ++i) grey.rgba.insert(grey.rgba.end(), {shade, shade, shade, 255});
            // Moving hands the pixels over, so the local texture must not be read afterwards; the
            // expected colour comes from shade.
            canvas->find("Photo")->get_component<engine::RawImage>()->set_texture(std::move(grey));
            EXPECT_TRUE(renderer.draw_frame(*eng, 320, 568)) << "a new picture";
            EXPECT_TRUE(near(read(), 12, 12, {shade, shade, shade}));
        }

        // The last argument draws even though nothing has changed since the previous call.
        EXPECT_TRUE(renderer.draw_frame(*eng, 320, 568, true)) << "forced";
        // Makes the renderer forget what the target holds. The next call must draw an unchanged
        // scene once, and the one after that must skip again.
        renderer.invalidate();
        EXPECT_TRUE(renderer.draw_frame(*eng, 320, 568)) << "the target lost its picture";
        EXPECT_FALSE(renderer.draw_frame(*eng, 320, 568));
    }
    // The SDL renderer draws into the surface's memory, so it goes first.
    SDL_DestroyRenderer(target);
    SDL_FreeSurface(surface);
}
