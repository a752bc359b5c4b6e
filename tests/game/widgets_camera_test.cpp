/*
 * Checks three camera components against chosen screen sizes, and the loading dots, the sweeping
 * lights and the pointer ray against the positions and hits expected after a given time. The
 * letterbox and view-width tests set the screen size before adding the component, because they
 * read the result straight after add_component, with no frame in between. The widget tests build
 * their nodes by hand and then advance the engine by frames or seconds.
 */
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/box_collider_2d.h"
#include "engine/ui/camera.h"
#include "engine/ui/image.h"
#include "game/screens/camera_aspect_components.h"
#include "game/screens/camera_aspect_components2.h"
#include "game/screens/camera_fitter.h"
#include "game/ui/lite_animation.h"
#include "game/ui/loading_anim_player.h"
#include "game/ui/my_raycast2d.h"
#include "tests/support/test_engine.h"

namespace {

// The screen size is global, so the destructor restores 640 by 1136 even when an assertion leaves
// the scope early; otherwise later tests would run at the wrong size.
struct ScreenSize {
    ScreenSize(int w, int h) { engine::Screen::set_size(w, h); }
    ~ScreenSize() { engine::Screen::set_size(640, 1136); }
};

class CameraTest : public ::testing::Test {
protected:
    // Each call makes a new node and camera, so one case cannot inherit another's viewport.
    engine::Camera* camera() {
        engine::Node* node = te->tree().create_node("Main Camera");
        return node->add_component<engine::Camera>();
    }
    testing_support::TestEngine te{"camera"};
};

TEST_F(CameraTest, TheLetterboxFollowsTheScreensProportion) {
    // The odd rectangle is no result the letterbox would compute, so finding it again proves that
    // nothing was written; starting from the full one could not show that.
    const engine::Rect full{0, 0, 1, 1}, odd{0.3f, 0.3f, 0.3f, 0.3f};
    // The design is 640 by 1136. At 1536 by 2048 it needs 2048 * 640 / 1136 = 1153.8 pixels of
    // width, a share of 0.7512, expected as 0.75 with bars of 0.12. At 640 by 1420 the height
    // share is 1136 / 1420 = 0.8, leaving 0.1 above and below. At 1080 by 1920 the share is 0.998,
    // which becomes 1.
    struct Case {
        int w, h;
        engine::Rect start, viewport;
    } cases[] = {
        {1080, 1920, full, {0, 0, 1, 1}},        // a shade taller: the bars round away
        {1536, 2048, full, {0.12f, 0, 0.75f, 1}},  // wider: bars left and right
        {640, 1136, odd, odd},                   // the design itself: nothing changes
        {640, 1420, full, {0, 0.1f, 1, 0.8f}},   // taller: bars above and below
        {0, 1136, odd, odd},                     // no size: nothing changes
        {640, 0, odd, odd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        ScreenSize size(c.w, c.h);
        engine::Camera* cam = camera();
        cam->viewport = c.start;
        cam->node().add_component<CameraAspectComponents>();
        EXPECT_FLOAT_EQ(cam->viewport.x, c.viewport.x);
        EXPECT_FLOAT_EQ(cam->viewport.y, c.viewport.y);
        EXPECT_FLOAT_EQ(cam->viewport.width, c.viewport.width);
        EXPECT_FLOAT_EQ(cam->viewport.height, c.viewport.height);
        // The viewport is already final here; the frame is needed only for the component's removal
        // to take effect.
        te.frames(1);
        EXPECT_EQ(cam->node().get_component<CameraAspectComponents>(), nullptr);  // it removed itself
    }
}

TEST_F(CameraTest, ANarrowScreenWidensTheViewToTheDesignWidth) {
    {
        ScreenSize size(720, 1600);  // narrower than 9:16
        engine::Camera* cam = camera();
        cam->node().add_component<CameraAspectComponents2>();
        // The orthographic size is half the visible height: 1600 / 720 * 640 = 1422.2, half of it
        // 711.1, which keeps exactly 640 units visible across.
        EXPECT_FLOAT_EQ(cam->orthographic_size, 1600.f / 720.f * 640 * 0.5f);
        EXPECT_FLOAT_EQ(cam->background.a, 0.1f);
    }
    {
        ScreenSize size(1536, 2048);
        engine::Camera* cam = camera();
        // 99 is a marker: on the wide screen it must be replaced by 5, and on the screen without a
        // size below it must survive.
        cam->orthographic_size = 99;
        cam->node().add_component<CameraAspectComponents2>();
        EXPECT_FLOAT_EQ(cam->orthographic_size, 5);
        EXPECT_FLOAT_EQ(cam->background.a, 1);
    }
    {
        ScreenSize size(0, 0);
        engine::Camera* cam = camera();
        cam->orthographic_size = 99;
        cam->node().add_component<CameraAspectComponents2>();
        EXPECT_FLOAT_EQ(cam->orthographic_size, 99);
    }
}

TEST_F(CameraTest, TheFitterActsOnlyForADisplayTallerThanTheStage) {
    ScreenSize size(1080, 1920);
    engine::Camera* cam = camera();
    cam->orthographic_size = 7;
    cam->node().add_component<CameraFitter>();
    te.frames(2);
    // The screen height changes while displayHeight is 0, so the fitter must leave the 7 alone.
    CameraFitter::r_screenHeight.set(1920);
    EXPECT_FLOAT_EQ(cam->orthographic_size, 7);  // the display height stays 0

    CameraFitter::displayHeight = 1920;
    CameraFitter::r_screenWidth.set(1080);
    // 1920 / 1080 = 1.778, divided by 1.75 gives 1.016, and times 560 about 568.9.
    EXPECT_FLOAT_EQ(cam->orthographic_size, 1920.f / 1080.f / 1.75f * 560);
    // These values are static and outlive the fitter, so they go back to 0 for later tests. The
    // last two sets also show that the destroyed fitter has unsubscribed; a listener left behind
    // would reach a dead component.
    CameraFitter::displayHeight = 0;
    te->tree().destroy(&cam->node());
    te.frames(1);
    CameraFitter::r_screenHeight.set(0);  // a destroyed fitter no longer listens
    CameraFitter::r_screenWidth.set(0);
}

TEST(WidgetsTest, LoadingCirclesLineUpAndHopInTurn) {
    testing_support::TestEngine te{"loading"};
    engine::Node* row = te->tree().create_node("Loading");
    auto* player = row->add_component<LoadingAnimPlayer>();
    std::vector<engine::Node*> dots;
    for (int i = 0; i < 4; ++i) {
        engine::Node* dot = te->tree().create_node("circle" + std::to_string(i), row);
        player->circles.push_back(dot->add_component<engine::Image>());
        dots.push_back(dot);
    }
    te.frames(1);
    // The places follow the order in the circles list: -100, -50, 0 and 50.
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(dots[i]->rect().anchored_position.x, float((i - 2) * 50));
    te.seconds(0.25);  // the first circle is at the top of its hop, the last has not left
    // The first circle is sampled at 0.25 s and again at 1.125 s, one round apart; the wider
    // tolerance below absorbs the restart.
    EXPECT_NEAR(dots[0]->rect().anchored_position.y, 30, 1.5);
    EXPECT_FLOAT_EQ(dots[3]->rect().anchored_position.y, 0);
    te.seconds(0.25 + 0.375 + 0.25);  // one round (0.875 s) later the first is up again
    EXPECT_NEAR(dots[0]->rect().anchored_position.y, 30, 3);  // give or take the frame a restart takes
}

TEST(WidgetsTest, LightsSweepForEver) {
    testing_support::TestEngine te{"lite"};
    engine::Node* host = te->tree().create_node("Lights");
    engine::Node* lite1 = te->tree().create_node("lite1", host);
    engine::Node* lite2 = te->tree().create_node("lite2", host);
    // The component is given no references, so it has to find both lights itself, and they must
    // exist before it is added.
    host->add_component<LiteAnimation>();
    te.seconds(0.5 + 6);
    EXPECT_NEAR(lite1->rect().rotation, -80, 1);
    EXPECT_NEAR(lite2->rect().rotation, 40, 1);
    te.seconds(6);
    EXPECT_NEAR(lite1->rect().rotation, -20, 1);
    te.seconds(3);  // the next round is under way
    // The light was back at -20 after 12.5 s, so a value below -21 at 15.5 s shows a new sweep
    // rather than a stopped one.
    EXPECT_LT(lite1->rect().rotation, -21);
}

TEST(WidgetsTest, TheRayFindsTheColliderUnderThePointer) {
    testing_support::TestEngine te{"ray"};
    engine::Node* box = te->tree().create_node("Box");
    box->rect().size_delta = {100, 100};
    box->add_component<engine::BoxCollider2D>();
    te->tree().create_node("Ray")->add_component<MyRaycast2D>();
    // The box is 100 wide and high around the centre, so it covers x 270 to 370 and y 518 to 618;
    // the later point (10, 10) is well outside.
    engine::Input::instance().pointer_move({320, 568});  // the canvas centre
    te.frames(2);
    EXPECT_EQ(MyRaycast2D::HitObject.get(), box);
    engine::Input::instance().pointer_move({10, 10});
    te.frames(1);
    // HitObject is static and keeps its value between frames, so a miss has to clear it actively.
    EXPECT_EQ(MyRaycast2D::HitObject.get(), nullptr);
}

}  // namespace
