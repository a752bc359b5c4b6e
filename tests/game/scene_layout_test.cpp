// Where the play scene's tap targets lie at the design size: on every wall
// and in every close-up window, each object a player can tap lies wholly on
// the canvas and overlaps no other (an object lying on another, such as a
// button on its window, is not an overlap), and the controls over the room
// (arrows, menu, inventory) are counted in.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/registration.h"
#include "engine/render/screen_capture.h"
#include "engine/render/sprite_store.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/world_rect.h"
#include "tests/support/test_engine.h"

namespace {

struct Target {
    engine::Node* node;
    engine::Rect rect;
};

std::string path_of(const engine::Node* n) {
    std::string path = n->name();
    for (const engine::Node* p = n->parent(); p; p = p->parent()) path = p->name() + "/" + path;
    return path;
}

bool inside(const engine::Node* n, const engine::Node* ancestor) {
    for (const engine::Node* p = n; p; p = p->parent())
        if (p == ancestor) return true;
    return false;
}

bool within(const engine::Rect& inner, const engine::Rect& outer) {
    constexpr float slack = 0.5f;
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
           inner.x + inner.width <= outer.x + outer.width + slack &&
           inner.y + inner.height <= outer.y + outer.height + slack;
}

bool overlap(const engine::Rect& a, const engine::Rect& b) {
    constexpr float slack = 0.5f;
    return a.x + slack < b.x + b.width && b.x + slack < a.x + a.width && a.y + slack < b.y + b.height &&
           b.y + slack < a.y + a.height;
}

// The raycast targets under `root` that are active. `reachable` also asks
// that no canvas group above them blocks taps; without it only the objects'
// own active flags count (the hidden stores hold windows as they will lie
// when shown, and the window layer is off until one is).
void collect(engine::Node* root, bool reachable, std::vector<Target>& out) {
    if (!root || (reachable ? !root->active_in_hierarchy() : !root->active_self())) return;
    for (engine::Graphic* g : root->get_components<engine::Graphic>())
        if (g->raycast_target && g->enabled() && (!reachable || engine::CanvasGroup::allows_raycasts(*root)))
            out.push_back({root, engine::world_rect(*root)});
    for (engine::Node* child : root->children()) collect(child, reachable, out);
}

// Every raycast target under `root`, shown or not.
void collect_all(engine::Node* root, std::vector<Target>& out, engine::Vec2 page) {
    for (engine::Graphic* g : root->get_components<engine::Graphic>())
        if (g->raycast_target && g->enabled()) {
            engine::Rect r = engine::world_rect(*root);
            out.push_back({root, {r.x - page.x, r.y - page.y, r.width, r.height}});
        }
    for (engine::Node* child : root->children()) collect_all(child, out, page);
}

std::string problems(const std::vector<Target>& targets, const engine::Rect& area) {
    std::string text;
    for (size_t i = 0; i < targets.size(); ++i) {
        const Target& a = targets[i];
        if (!within(a.rect, area)) text += "\n  " + path_of(a.node) + " is not wholly on its area";
        for (size_t j = i + 1; j < targets.size(); ++j) {
            const Target& b = targets[j];
            if (inside(a.node, b.node) || inside(b.node, a.node)) continue;
            if (overlap(a.rect, b.rect)) text += "\n  " + path_of(a.node) + " overlaps " + path_of(b.node);
        }
    }
    return text;
}

// Panels drawn as objects (framed placeholders) that take no tap, shown now
// or later, must lie on a tap target, so that a tap on them is that
// target's; the rest are drawn as background. `page` is where the targets'
// rects are counted from.
std::string untappable_objects(engine::Node* root, engine::Vec2 page) {
    std::vector<Target> targets;
    for (engine::Node* child : root->children()) collect_all(child, targets, page);
    std::string text;
    std::function<void(engine::Node*)> walk = [&](engine::Node* n) {
        auto* image = n->get_component<engine::Image>();
        auto sprite = image && !image->sprite.empty() ? engine::SpriteStore::instance().get(image->sprite) : nullptr;
        if (n != root && image && !image->raycast_target && sprite && sprite->placeholder() && !sprite->backdrop) {
            engine::Rect r = engine::world_rect(*n);
            r.x -= page.x, r.y -= page.y;
            bool on_target = false;
            for (const Target& t : targets) on_target = on_target || within(r, t.rect);
            if (!on_target) text += "\n  " + path_of(n) + " looks like an object but lies on nothing to tap";
        }
        for (engine::Node* child : n->children()) walk(child);
    };
    walk(root);
    return text;
}

// Where a backdrop's caption is written: its top-left corner, as wide as its
// characters at the size the renderer gives a backdrop of that width.
engine::Rect caption_corner(const engine::Rect& r, const std::string& caption) {
    float margin = std::max(4.f, r.width * 0.02f);
    float pixels = std::clamp(r.width * 0.035f, 10.f, 22.f);
    float characters = 0;
    for (unsigned char c : caption) characters += (c & 0xC0) != 0x80;
    float height = pixels * 1.3f;
    return {r.x + margin, r.y + r.height - margin - height, characters * pixels, height};
}

// Nothing drawn over the caption in the corner of a wall or window (its
// backdrop), so that it stays readable.
std::string covered_caption(engine::Node* root) {
    auto* back = root->get_component<engine::Image>();
    auto sprite = back && !back->sprite.empty() ? engine::SpriteStore::instance().get(back->sprite) : nullptr;
    if (!sprite || !sprite->placeholder() || !sprite->backdrop || sprite->caption.empty()) return "";
    engine::Rect corner = caption_corner(engine::world_rect(*root), sprite->caption);
    std::string text;
    std::function<void(engine::Node*)> walk = [&](engine::Node* n) {
        if (!n->active_self()) return;
        for (engine::Graphic* g : n->get_components<engine::Graphic>())
            if (n != root && g->enabled() && g->alpha() > 0 && overlap(engine::world_rect(*n), corner)) {
                text += "\n  " + path_of(n) + " covers the caption \"" + sprite->caption + "\"";
                break;
            }
        for (engine::Node* child : n->children()) walk(child);
    };
    walk(root);
    return text;
}

class SceneLayout : public ::testing::Test {
protected:
    static void SetUpTestSuite() { app::register_all_types(); }
    void SetUp() override {
        app::install_systems(*eng);
        ASSERT_TRUE(eng->scenes().load_scene("BootScene"));
        eng.frames(10);
        ASSERT_TRUE(eng->scenes().load_scene("Game"));
        eng.seconds(1);
        ASSERT_EQ(eng->scenes().active_scene_name(), "Game");
    }
    // The first child of each name down the path, inactive ones included.
    engine::Node* find(const std::string& path) {
        auto slash = path.find('/');
        for (engine::Node* root : eng->tree().roots())
            if (root->name() == path.substr(0, slash) && !root->destroy_pending())
                return slash == std::string::npos ? root : root->find(path.substr(slash + 1));
        return nullptr;
    }
    // The arrows, the menu button and the inventory, as they lie over the room.
    std::vector<Target> controls(bool with_room_controls) {
        std::vector<Target> out;
        if (with_room_controls)
            for (const char* path : {"UI/LeftBtn", "UI/RightBtn", "UI/MenuBtn"}) collect(find(path), true, out);
        collect(find("UI/Itembox"), true, out);
        return out;
    }

    testing_support::TestEngine eng{"scene-layout"};
};

TEST_F(SceneLayout, EveryWallsTapTargetsLieOnTheCanvasApart) {
    // Each wall as it lies when it is the page in view (the parked walls of
    // the villa too): full-canvas pages, shifted back onto the canvas.
    for (const char* name : {"A", "B", "C", "D", "E", "F", "G"}) {
        engine::Node* wall = find("Screen/Content/" + std::string(name));
        if (!wall) wall = find("Screen/Evacuation/" + std::string(name));
        ASSERT_NE(wall, nullptr) << name;
        engine::Rect page = engine::world_rect(*wall);
        std::vector<Target> targets;
        collect(wall, false, targets);
        for (Target& t : targets) t.rect.x -= page.x, t.rect.y -= page.y;
        std::vector<Target> all = controls(true);
        all.insert(all.end(), targets.begin(), targets.end());
        EXPECT_EQ(problems(all, engine::Canvas::reference_rect()), "") << "wall " << name;
        EXPECT_EQ(untappable_objects(wall, {page.x, page.y}), "") << "wall " << name;
        EXPECT_EQ(covered_caption(wall), "") << "wall " << name;
    }
}

TEST_F(SceneLayout, EveryWindowsAndCloseUpsTapTargetsLieInItsSlotApart) {
    size_t counted = 0;
    for (const char* layer : {"UI/UpWindow", "UI/UpItem"}) {
        engine::Node* hiddens = find(std::string(layer) + "/Hiddens");
        ASSERT_NE(hiddens, nullptr);
        std::vector<engine::Node*> windows;
        for (engine::Node* child : hiddens->children()) {
            if (std::string(layer) == "UI/UpItem") {
                windows.push_back(child);
                continue;
            }
            for (engine::Node* w : child->children()) windows.push_back(w);
        }
        ASSERT_FALSE(windows.empty());
        for (engine::Node* w : windows) {
            std::vector<Target> targets = controls(false);
            collect(find(std::string(layer) + (std::string(layer) == "UI/UpWindow" ? "/Back" : "/Close")), false,
                    targets);
            std::vector<Target> inner;
            collect(w, false, inner);
            for (const Target& t : inner)
                if (t.node != w && !within(t.rect, engine::world_rect(*w)))
                    ADD_FAILURE() << path_of(t.node) << " sticks out of its window";
            targets.insert(targets.end(), inner.begin(), inner.end());
            EXPECT_EQ(problems(targets, engine::Canvas::reference_rect()), "") << w->name();
            EXPECT_EQ(untappable_objects(w, {0, 0}), "") << w->name();
            EXPECT_EQ(covered_caption(w), "") << w->name();
            counted += inner.size();
        }
    }
    EXPECT_GT(counted, 150u) << "the windows' and close-ups' tap targets";
}

TEST_F(SceneLayout, TheMarkerCirclingTheTVStaysOnTheCanvas) {
    engine::Node* wall = find("Screen/Content/E");
    if (!wall) wall = find("Screen/Evacuation/E");
    ASSERT_NE(wall, nullptr);
    engine::Node* marker = wall->find("marker");
    ASSERT_NE(marker, nullptr);
    // One turn takes π seconds.
    for (int step = 0; step < 40; ++step) {
        eng.frames(5);
        engine::Rect page = engine::world_rect(*wall);
        engine::Rect r = engine::world_rect(*marker);
        r.x -= page.x, r.y -= page.y;
        ASSERT_TRUE(within(r, engine::Canvas::reference_rect()))
            << "at " << r.x << "," << r.y << " after " << step * 5 << " frames";
    }
}

// Wide and tall, every screen shows the canvas only (with the band kept for
// the banner below it): black bars beside it, nothing of a neighbouring
// wall or of anything else lying off the canvas.
TEST_F(SceneLayout, AWideOrTallWindowShowsBarsBesideEveryScreen) {
    struct Size {
        int width, height;
    };
    for (const char* scene : {"TitleScene", "Game", "EndingScene"}) {
        if (eng->scenes().active_scene_name() != scene) {
            ASSERT_TRUE(eng->scenes().load_scene(scene));
            eng.seconds(1.5);
        }
        for (Size size : {Size{1000, 600}, Size{400, 1200}}) {
            engine::Texture frame = engine::render_frame(*eng, size.width, size.height);
            engine::Rect shown = engine::shown_screen_rect({0, 0, float(size.width), float(size.height)});
            int lit_outside = 0, lit_inside = 0;
            for (int y = 0; y < frame.height; ++y)
                for (int x = 0; x < frame.width; ++x) {
                    const uint8_t* p = &frame.rgba[(static_cast<size_t>(y) * frame.width + x) * 4];
                    bool lit = p[0] || p[1] || p[2];
                    bool inside = x >= shown.x - 1 && x <= shown.x + shown.width && y >= shown.y - 1 &&
                                  y <= shown.y + shown.height;
                    (inside ? lit_inside : lit_outside) += lit;
                }
            EXPECT_EQ(lit_outside, 0) << scene << " at " << size.width << "x" << size.height;
            EXPECT_GT(lit_inside, shown.width * shown.height / 2) << scene << ": the screen itself";
        }
    }
}

// The hint's error window stands apart from the hint window under it: the
// screen dimmed again, a panel of another colour hiding the watch button.
TEST_F(SceneLayout, TheHintsErrorWindowCoversTheWatchButtonInAColourOfItsOwn) {
    engine::Node* error = find("UI/HintErrWindow");
    engine::Node* hint = find("UI/HintWindow/Hint/box");
    ASSERT_TRUE(error && hint);
    engine::Node* panel = error->find("panel");
    engine::Node* watch = hint->find("yesbtn");
    ASSERT_TRUE(panel && watch);
    EXPECT_TRUE(within(engine::world_rect(*watch), engine::world_rect(*panel)));
    EXPECT_TRUE(within(engine::world_rect(*panel), engine::world_rect(*error)));
    EXPECT_GT(error->get_component<engine::Image>()->color.a, 0.3f) << "it dims what lies behind";
    EXPECT_NE(panel->get_component<engine::Image>()->color, hint->get_component<engine::Image>()->color);
}

}  // namespace
