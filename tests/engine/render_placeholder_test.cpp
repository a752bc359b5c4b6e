// What a panel without a picture shows: its caption from the archive's
// caption table, as large as fits and broken into lines when the panel is
// narrow; its sprite key only in a development build, small in a corner.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/engine.h"
#include "engine/render/fonts.h"
#include "engine/render/screen_capture.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_store.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "tests/support/test_engine.h"

namespace {

struct Box {
    int x0, y0, x1, y1;  // pixels, y down
};

// Pixels of `box` (its frame left out) that differ clearly from the panel's
// colour: the ink of what is written on it.
int ink_in(const engine::Texture& frame, Box box, engine::Color panel) {
    int ink = 0;
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x) {
            const uint8_t* p = &frame.rgba[(static_cast<size_t>(y) * frame.width + x) * 4];
            int off = std::abs(p[0] - int(panel.r * 255)) + std::abs(p[1] - int(panel.g * 255)) +
                      std::abs(p[2] - int(panel.b * 255));
            ink += off > 90;
        }
    return ink;
}

// Runs of rows with ink in `box`, the lines of its text.
int lines_in(const engine::Texture& frame, Box box, engine::Color panel) {
    int lines = 0;
    bool in_line = false;
    for (int y = box.y0; y < box.y1; ++y) {
        bool inked = ink_in(frame, {box.x0, y, box.x1, y + 1}, panel) > 0;
        lines += inked && !in_line;
        in_line = inked;
    }
    return lines;
}

TEST(PlaceholderPanel, ShowsItsCaptionWrappedAndTheKeyOnlyToDevelopers) {
    if (!engine::Fonts::instance().available()) GTEST_SKIP() << "no font";
    for (bool dev : {false, true}) {
        testing_support::TempDir data{"placeholder"};
        engine::EngineOptions options;
        options.paths.app_dir = testing_support::app_dir();
        options.paths.data_root = data.path();
        options.dev = dev;
        engine::Engine eng(options);
        engine::install_sprites(eng);
        engine::Node* canvas = eng.tree().create_node("Canvas");
        canvas->add_component<engine::Canvas>();
        canvas->rect().stretch_to_parent();
        // A wide panel (canvas x 170..470, y 700..900) and a narrow one
        // (x 520..610, y 300..600), at one pixel a unit.
        auto panel = [&](const char* key, engine::Vec2 centre, engine::Vec2 size) {
            engine::Node* n = eng.tree().create_node(key, canvas);
            n->rect().anchor_min = n->rect().anchor_max = {0, 0};
            n->rect().anchored_position = centre;
            n->rect().size_delta = size;
            n->add_component<engine::Image>()->sprite = key;
        };
        panel("panel_b_table", {320, 800}, {300, 200});        // 甲板桌
        panel("panel_e_wall_strage", {565, 450}, {90, 300});  // 墙上的保险箱
        eng.step_frames(1, 1.0 / 60);
        engine::Texture frame = engine::render_frame(eng, 640, 1136);

        engine::Color table = engine::placeholder_color("panel_b_table");
        EXPECT_GT(ink_in(frame, {240, 300, 400, 372}, table), 60) << "the caption, in the middle";
        // The key is written along the bottom, left; nothing else is there.
        int key_ink = ink_in(frame, {173, 420, 330, 434}, table);
        if (dev)
            EXPECT_GT(key_ink, 20) << "a developer sees the key";
        else
            EXPECT_EQ(key_ink, 0) << "a player does not";

        // Six characters do not fit a line 90 pixels wide: they are broken
        // into lines, none cut off at the panel's sides.
        engine::Color safe = engine::placeholder_color("panel_e_wall_strage");
        Box narrow{523, 1136 - 600 + 3, 607, 1136 - 300 - (dev ? 16 : 3)};
        EXPECT_GE(lines_in(frame, narrow, safe), 2);
        EXPECT_EQ(ink_in(frame, {523, narrow.y0, 527, narrow.y1}, safe) +
                      ink_in(frame, {603, narrow.y0, 607, narrow.y1}, safe),
                  0)
            << "the lines keep clear of the sides";
    }
}

}  // namespace
