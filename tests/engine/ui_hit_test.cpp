/*
 * Checks which UI node a pointer position finds and which component then gets the event. The tests
 * build nodes on a canvas of 640 by 1136 units and either ask the hit test directly or send taps,
 * presses and releases and run a frame before reading the result. Draw order, active state, canvas
 * groups and raycast flags decide the hit; from there the event climbs to the nearest ancestor
 * with a handler. Further tests cover world rectangles, letterboxing and box colliders, and that
 * hits, event systems and the main camera follow changes of the tree at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/box_collider_2d.h"
#include "engine/ui/button.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/text.h"
#include "engine/ui/world_rect.h"
#include "tests/engine/ui_fixture.h"

namespace {

using namespace engine;
using ui_test::UiFixture;

// googletest constructs the fixture anew for each test, so a test starts with its own engine and a
// canvas without children.
class HitTest : public ::testing::Test, public UiFixture {
protected:
    HitTest() : UiFixture("hit") {}

    // A button with a run-time listener that counts its clicks.
    Button* counting_button(Node* node, int& clicks) {
        auto* b = node->add_component<Button>();
        // The listener holds a reference, so the counter must outlive the last frame that can
        // deliver a click. Here it is a local of the test body, which also runs the frames.
        b->add_listener([&clicks] { ++clicks; });
        return b;
    }
};

TEST_F(HitTest, LaterSiblingIsInFrontAndInactiveObjectsAreNeverHit) {
    // The squares span 100 to 300 and 150 to 350 on both axes, so (200, 200) lies in both and
    // (120, 120) in the back one alone.
    Node* back = image("back", canvas, {100, 100}, {200, 200});
    Node* front = image("front", canvas, {150, 150}, {200, 200});
    int back_clicks = 0, front_clicks = 0;
    counting_button(back, back_clicks);
    counting_button(front, front_clicks);

    EXPECT_EQ(Input::hit_test({200, 200}), front);
    EXPECT_EQ(Input::hit_test({120, 120}), back) << "only the back one covers this point";
    input().tap_at({200, 200});
    frames(1);
    EXPECT_EQ(front_clicks, 1);
    EXPECT_EQ(back_clicks, 0);

    // The first sibling is drawn first and so ends up behind the others; the same point now finds
    // the other node.
    front->set_as_first_sibling();
    EXPECT_EQ(Input::hit_test({200, 200}), back) << "sibling order is draw order";

    back->set_active(false);
    EXPECT_EQ(Input::hit_test({200, 200}), front);
    // The front node is still active itself; switching off its ancestor is enough to take it out
    // of the hit test.
    canvas->set_active(false);
    EXPECT_EQ(Input::hit_test({200, 200}), nullptr);
}

TEST_F(HitTest, CoversBlockUnlessTheirGroupLetsRaycastsThrough) {
    Node* target = image("target", canvas, {0, 0}, {640, 1136});
    int clicks = 0;
    counting_button(target, clicks);
    Node* cover_root = box("covers", canvas, {0, 0}, {640, 1136});
    Node* cover = image("cover", cover_root, {0, 0}, {640, 1136});
    cover->get_component<Image>()->color.a = 0;  // a transparent cover still swallows
    auto* group = cover_root->add_component<CanvasGroup>();

    // Alpha counts as a threshold, not a scale: a group at 0.5 blocks like one at 1, and only 0
    // lets the pointer through. The blocking flag and the active state each open the way on their
    // own.
    struct Case {
        const char* what;
        float alpha;
        bool blocks;
        bool cover_active;
        bool reaches_target;
    } cases[] = {
        {"active transparent cover", 1, true, true, false},
        {"group half faded", 0.5f, true, true, false},
        {"group at alpha 0", 0, true, true, true},
        {"group not blocking", 1, false, true, true},
        {"cover inactive", 1, true, false, true},
    };
    for (const Case& c : cases) {
        // Every row sets all three switches and the counter is reset, so no case depends on the
        // one before.
        group->alpha = c.alpha;
        group->blocks_raycasts = c.blocks;
        cover->set_active(c.cover_active);
        clicks = 0;
        // Naming the target only chooses where the tap lands. The hit test still runs, which is
        // why a cover in front can keep the click from it.
        input().tap(*target);
        frames(1);
        EXPECT_EQ(clicks, c.reaches_target ? 1 : 0) << c.what;
    }

    // Everything that let the pointer through above is set back to blocking, so the image's own
    // flag is the only reason left for the hit to reach the target.
    cover->set_active(true);
    group->alpha = 1;
    group->blocks_raycasts = true;
    cover->get_component<Image>()->raycast_target = false;
    EXPECT_EQ(Input::hit_test({10, 10}), target) << "not a raycast target: the pointer passes through";
}

TEST_F(HitTest, EventGoesToNearestAncestorWithTheHandlerAndCarriesTheRawHit) {
    // The wall and the holder have no graphic and cannot be hit themselves. They can only receive
    // events that climb up from the leaf.
    Node* wall = box("wall", canvas, {0, 0}, {640, 1136});
    Node* holder = box("holder", wall, {0, 0}, {640, 1136});
    Node* leaf = image("a_table", holder, {100, 100}, {50, 50});
    auto* trigger = wall->add_component<EventTrigger>();
    std::vector<std::string> downs;
    std::vector<std::string> handlers;
    trigger->add(EventTriggerType::PointerDown, [&](const PointerEvent& e) {
        // The raw hit is the node under the pointer, the handler the node whose trigger runs; one
        // tap on the leaf must report two different names. Names are copied because the event is
        // only borrowed for the call.
        downs.push_back(e.raw_hit ? e.raw_hit->name() : "none");
        handlers.push_back(e.handler ? e.handler->name() : "none");
    });
    int clicks = 0;
    trigger->add(EventTriggerType::PointerClick, [&](const PointerEvent&) { ++clicks; });

    input().tap(*leaf);
    frames(1);
    EXPECT_EQ(downs, std::vector<std::string>{"a_table"});
    EXPECT_EQ(handlers, std::vector<std::string>{"wall"});
    EXPECT_EQ(clicks, 1);

    // A nearer handler takes it instead; the wall's trigger hears nothing.
    auto* near = holder->add_component<EventTrigger>();
    // The holder sits between the leaf and the wall, so the climb reaches it first and stops
    // there. The count of downs on the wall stays at 1.
    int near_downs = 0;
    near->add(EventTriggerType::PointerDown, [&](const PointerEvent&) { ++near_downs; });
    input().tap(*leaf);
    frames(1);
    EXPECT_EQ(near_downs, 1);
    EXPECT_EQ(downs.size(), 1u);

    // Disabled components are no handlers.
    near->set_enabled(false);
    // With the nearer trigger disabled the climb goes on to the wall, whose count rises from 1 to
    // 2.
    input().tap(*leaf);
    frames(1);
    EXPECT_EQ(downs.size(), 2u);
}

TEST_F(HitTest, ButtonThatIsNotInteractableSwallowsTheTap) {
    Node* panel = image("panel", canvas, {0, 0}, {640, 1136});
    // The panel is the button's parent, so an event the button declined would climb to it. Both
    // the press and the click are counted, so either one leaking through would show.
    auto* behind = panel->add_component<EventTrigger>();
    int panel_events = 0;
    behind->add(EventTriggerType::PointerDown, [&](const PointerEvent&) { ++panel_events; });
    behind->add(EventTriggerType::PointerClick, [&](const PointerEvent&) { ++panel_events; });
    Node* node = image("btn", panel, {10, 10}, {100, 100});
    int clicks = 0;
    Button* button = counting_button(node, clicks);

    button->interactable = false;
    input().tap(*node);
    frames(1);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(panel_events, 0) << "the button takes the hit even when it does nothing";

    button->interactable = true;
    // The group is on the parent, not on the button: its switch works down the tree, and the
    // button's own flag stays true meanwhile.
    auto* group = panel->add_component<CanvasGroup>();
    group->interactable = false;
    input().tap(*node);
    frames(1);
    EXPECT_EQ(clicks, 0) << "a group that is not interactable switches the button off";
    EXPECT_EQ(panel_events, 0);

    group->interactable = true;
    input().tap(*node);
    frames(1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(HitTest, ClickNeedsTheReleaseOverThePressedObject) {
    Node* a = image("a", canvas, {0, 0}, {100, 100});
    Node* b = image("b", canvas, {300, 0}, {100, 100});
    int a_clicks = 0, b_clicks = 0;
    counting_button(a, a_clicks);
    counting_button(b, b_clicks);
    // The press lies on the first button (x 0 to 100) and the release on the second (x 300 to
    // 400), so neither may count a click.
    input().pointer_down({50, 50});
    input().pointer_up({350, 50});
    frames(1);
    EXPECT_EQ(a_clicks + b_clicks, 0);

    // Released over a child of the pressed button: still its click.
    image("label", a, {10, 10}, {20, 20});
    // The label covers 10 to 30 on both axes, so the press hits the button itself and the release
    // its child. The label has no handler, and both ends therefore resolve to the same button.
    input().pointer_down({50, 50});
    input().pointer_up({20, 20});
    frames(1);
    EXPECT_EQ(a_clicks, 1);
}

TEST_F(HitTest, InactiveEventSystemSwitchesPointerInputOff) {
    Node* node = image("btn", canvas, {0, 0}, {100, 100});
    int clicks = 0;
    counting_button(node, clicks);

    input().tap(*node);
    frames(1);
    EXPECT_EQ(clicks, 1) << "no event system at all: input works";

    // Three states matter: no event system leaves input on, an active one leaves it on, and one
    // that exists but is inactive switches it off.
    Node* es = tree().create_node("EventSystem");
    es->add_component<EventSystem>();
    input().tap(*node);
    frames(1);
    EXPECT_EQ(clicks, 2);

    es->set_active(false);
    input().tap(*node);
    frames(1);
    EXPECT_EQ(clicks, 2);

    // A press while off and the release after switching on make no click.
    input().pointer_down({50, 50});
    // This frame lets the press pass while input is off. Without it, press and release would both
    // fall after the switch.
    frames(1);
    es->set_active(true);
    input().pointer_up({50, 50});
    frames(1);
    EXPECT_EQ(clicks, 2);

    // A full tap afterwards still works, so the half-seen press leaves nothing behind that blocks
    // later input.
    input().tap(*node);
    frames(1);
    EXPECT_EQ(clicks, 3);
}

TEST_F(HitTest, TapOnAnObjectOutsideTheCanvasHitsNothing) {
    // The node spans x 700 to 1340 while the canvas ends at 640, so no point of it can be reached,
    // although it is active and has a button.
    Node* parked = image("parked", canvas, {700, 0}, {640, 1136});
    int clicks = 0;
    counting_button(parked, clicks);
    input().tap(*parked);
    frames(1);
    EXPECT_EQ(clicks, 0);
}

TEST_F(HitTest, TextIsARaycastTargetToo) {
    // The node is a plain box without an image, so only the text can be what is hit.
    Node* node = box("label", canvas, {0, 0}, {100, 100});
    auto* text = node->add_component<Text>();
    EXPECT_EQ(Input::hit_test({50, 50}), node);
    text->raycast_target = false;
    EXPECT_EQ(Input::hit_test({50, 50}), nullptr);
}

TEST_F(HitTest, WorldRectFollowsAnchorsPivotAndScale) {
    Node* full = tree().create_node("full", canvas);
    full->rect().stretch_to_parent();
    // The offsets inset the stretched rectangle: 640 - 20 - 20 = 600 wide and 1136 - 40 - 40 =
    // 1056 high, starting at (20, 40).
    full->rect().set_offsets({20, 40}, {-20, -40});
    EXPECT_EQ(world_rect(*full), (Rect{20, 40, 600, 1056}));

    Node* parent = box("parent", canvas, {100, 100}, {200, 200});
    parent->rect().pivot = {0.5f, 0.5f};
    parent->rect().anchored_position = {200, 200};  // centred on (200, 200)
    // Scaling works around the pivot. 200 units doubled are 400, half of that on each side of
    // (200, 200), so the rectangle starts at (0, 0).
    parent->rect().scale = {2, 2};
    Node* child = box("child", parent, {0, 0}, {50, 50});  // the parent's bottom-left corner
    EXPECT_EQ(world_rect(*parent), (Rect{0, 0, 400, 400}));
    EXPECT_EQ(world_rect(*child), (Rect{0, 0, 100, 100})) << "a parent's scale scales its children";
    EXPECT_EQ(world_scale(*child), (Vec2{2, 2}));

    // World positions count from the canvas centre; setting one moves the
    // pivot there whatever the parent's scale.
    EXPECT_EQ(world_position(*parent), (Vec2{200 - 320, 200 - 568}));
    // The child's pivot is its bottom-left corner, so world (0, 0), the canvas centre, becomes the
    // corner of its rectangle at (320, 568).
    set_world_position(*child, {0, 0});
    EXPECT_EQ(world_position(*child), (Vec2{0, 0}));
    EXPECT_EQ(world_rect(*child).x, 320.f);
    EXPECT_EQ(world_rect(*child).y, 568.f);
}

TEST(CanvasScreen, CanvasIsLetterboxedInTheViewport) {
    // A 1280×1136 window: the canvas keeps its proportions, centred.
    Rect vp{0, 0, 1280, 1136};
    // The height fits at scale 1, so the canvas is 640 wide and the spare 640 pixels split into
    // bars of 320 on each side.
    EXPECT_EQ(canvas_screen_rect(vp), (Rect{320, 0, 640, 1136}));
    // Screen y grows downwards and canvas y upwards: screen y 1136 is canvas y 0, and screen y 0
    // is the top at 1136.
    EXPECT_EQ(screen_to_canvas({320, 1136}, vp), (Vec2{0, 0})) << "bottom-left of the canvas";
    EXPECT_EQ(screen_to_canvas({960, 0}, vp), (Vec2{640, 1136}));
    // Twice the design size: pixels halve.
    Rect big{0, 0, 1280, 2272};
    EXPECT_EQ(screen_to_canvas({640, 1136}, big), (Vec2{320, 568}));
    EXPECT_EQ(canvas_to_screen({320, 568}, big), (Vec2{640, 1136}));
}

TEST_F(HitTest, RayAgainstBoxCollidersFindsTheFrontMost) {
    // Less the canvas centre (320, 568), the first box spans -20 to 20 in world units and the
    // second -10 to 90. The origin lies in both, (-15, -15) only in the first. No size is set, so
    // the colliders take the node's rectangle.
    Node* a = box("a", canvas, {300, 548}, {40, 40});  // around world (0, 0)
    Node* b = box("b", canvas, {310, 558}, {100, 100});
    a->add_component<BoxCollider2D>();
    auto* cb = b->add_component<BoxCollider2D>();
    EXPECT_EQ(Physics2D::raycast({0, 0}), b);
    EXPECT_EQ(Physics2D::raycast({-15, -15}), a);
    cb->set_enabled(false);
    EXPECT_EQ(Physics2D::raycast({0, 0}), a);
    EXPECT_EQ(Physics2D::raycast({500, 500}), nullptr);

    // The first collider of this node stays disabled, so a hit can only come from the new one. It
    // reaches 5 units each way from its centre, well outside the node's own rectangle.
    auto* sized = b->add_component<BoxCollider2D>();
    sized->size = {10, 10};
    sized->offset = {200, 0};
    // b's pivot (bottom-left) is world (-10, -10): the box centres on (190, -10).
    EXPECT_EQ(Physics2D::raycast({190, -10}), b);
}

// The hit test, the event system and the main camera read lists the tree
// keeps between its changes: every change of the tree between two queries
// shows in the second.
TEST_F(HitTest, KeptListsFollowEveryChangeOfTheTree) {
    // The three nodes share one rectangle and one query point, so each answer depends on the state
    // of the tree alone.
    Node* back = image("back", canvas, {0, 0}, {200, 200});
    Node* front = image("front", canvas, {0, 0}, {200, 200});
    Node* other = box("other", canvas, {0, 0}, {200, 200});
    ASSERT_EQ(Input::hit_test({50, 50}), front);

    front->set_parent(other);
    EXPECT_EQ(Input::hit_test({50, 50}), front) << "re-parented under a later sibling: still in front";
    other->set_as_first_sibling();
    EXPECT_EQ(Input::hit_test({50, 50}), back) << "its new parent moved behind";
    Image* late = other->add_component<Image>();
    // The parent now has an image of its own and lies in front of the back node, but its child is
    // drawn after it and still wins.
    other->set_as_last_sibling();
    EXPECT_EQ(Input::hit_test({50, 50}), front) << "the child draws over its parent's new image";
    front->set_active(false);
    EXPECT_EQ(Input::hit_test({50, 50}), other);
    late->set_enabled(false);
    EXPECT_EQ(Input::hit_test({50, 50}), back) << "a disabled image is no target";
    late->set_enabled(true);
    // Destroying takes effect for queries before the next frame runs; the query after the frame
    // checks that the answer stays the same.
    tree().destroy(late);
    EXPECT_EQ(Input::hit_test({50, 50}), back) << "a destroyed image is no target from the call on";
    frames(1);
    EXPECT_EQ(Input::hit_test({50, 50}), back);
    other->destroy();
    back->destroy();
    EXPECT_EQ(Input::hit_test({50, 50}), nullptr);
    frames(1);
    EXPECT_EQ(Input::hit_test({50, 50}), nullptr);
    Node* fresh = image("fresh", canvas, {0, 0}, {200, 200});
    EXPECT_EQ(Input::hit_test({50, 50}), fresh) << "an object made after the last query";
    tree().destroy_immediate(fresh);
    EXPECT_EQ(Input::hit_test({50, 50}), nullptr);

    EXPECT_TRUE(EventSystem::pointer_input_enabled());
    Node* es = tree().create_node("EventSystem");
    auto* system = es->add_component<EventSystem>();
    EXPECT_TRUE(EventSystem::pointer_input_enabled());
    // The only event system is disabled but still exists, which counts as switched off and not as
    // having none.
    system->set_enabled(false);
    EXPECT_FALSE(EventSystem::pointer_input_enabled());
    Node* second = tree().create_node("EventSystem2");
    second->add_component<EventSystem>();
    EXPECT_TRUE(EventSystem::pointer_input_enabled()) << "a second, active one";
    second->destroy();
    EXPECT_FALSE(EventSystem::pointer_input_enabled());
    es->destroy();
    // Once the disabled system is gone as well, the rule for no event system applies again and
    // input is on.
    frames(1);
    EXPECT_TRUE(EventSystem::pointer_input_enabled()) << "none left at all";

    EXPECT_EQ(Camera::main(), nullptr);
    Node* holder = tree().create_node("Cameras");
    Node* later = tree().create_node("Later");
    auto* second_camera = later->add_component<Camera>();
    EXPECT_EQ(Camera::main(), second_camera);
    // This camera is added second but its node comes first in the hierarchy, and the hierarchy
    // decides.
    auto* first_camera = holder->add_component<Camera>();
    EXPECT_EQ(Camera::main(), first_camera) << "hierarchy order";
    holder->set_active(false);
    EXPECT_EQ(Camera::main(), second_camera);
    holder->set_active(true);
    later->set_as_first_sibling();
    EXPECT_EQ(Camera::main(), second_camera);
    second_camera->set_enabled(false);
    EXPECT_EQ(Camera::main(), first_camera);
    // The other camera was disabled above, so destroying this node leaves no candidate, even
    // before a frame has run.
    first_camera->node().destroy();
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
