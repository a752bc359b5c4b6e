/*
 * Checks how widgets react to input, code and scene data. Some tests build widgets in code, others
 * load a small JSON scene; then they tap, type or call the widget and compare what it recorded.
 * Button listeners named in a scene report into one list shared by the whole file, which the
 * fixture clears before each test. The rest covers cameras, input fields, animators and the
 * shading of buttons.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/screen_capture.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/camera.h"
#include "engine/ui/input_field.h"
#include "engine/ui/scroll_snap.h"
#include "engine/ui/text.h"
#include "tests/engine/ui_fixture.h"

namespace {

using namespace engine;
using ui_test::UiFixture;

// Global because scene listeners find their method by name and cannot capture a local of the test.
// The order of entries is the order of the calls.
std::vector<std::string> calls;

// A scene behaviour that persistent listeners call by name.
class MenuProbe : public Component {
public:
    void Open() { calls.push_back("Open"); }
    void Show(std::string what) { calls.push_back("Show " + what); }
    // Binds the names that listeners use to the methods. A method left out here could not be found
    // by name.
    static void bind(ClassBinder<MenuProbe>& b) { b.method("Open", &MenuProbe::Open).method("Show", &MenuProbe::Show); }
};

class Widgets : public ::testing::Test, public UiFixture {
protected:
    Widgets() : UiFixture("widgets") {
        // The scenes refer to the component by this name, so it has to be registered before a test
        // loads one.
        TypeRegistry::instance().add<MenuProbe>("UiTestMenuProbe");
        calls.clear();
    }

    // A failed load is only recorded and the test goes on, so callers assert that the returned
    // root is not null before using it.
    Node* load(const nlohmann::json& scene) {
        SceneLoader loader(tree());
        EXPECT_TRUE(loader.load_scene_json(scene));
        return tree().find("Root");
    }
};

TEST_F(Widgets, SceneListenersStayWhenRunTimeOnesAreRemoved) {
    // The first listener names only target and method, the second also the component and an
    // argument, so both forms are covered. The image is fully transparent and must still take the
    // tap.
    Node* root = load(nlohmann::json::parse(R"({ "objects": [
      { "name": "Root", "components": [ { "type": "Canvas" } ], "children": [
        { "name": "Menu", "components": [ { "type": "UiTestMenuProbe" } ] },
        { "name": "Btn", "rect": { "anchorMin": [0,0], "anchorMax": [0,0], "pivot": [0,0], "pos": [0,0], "size": [100,100] },
          "components": [ { "type": "Image", "fields": { "color": [1,1,1,0] } },
                          { "type": "Button", "fields": { "onClick": [
                              { "target": "Root/Menu", "method": "Open" },
                              { "target": "Root/Menu", "component": "UiTestMenuProbe", "method": "Show", "arg": "hint" } ] } } ] } ] } ] })"));
    ASSERT_NE(root, nullptr);
    Node* btn = root->find("Btn");
    auto* button = btn->get_component<Button>();
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(button->on_click.persistent.size(), 2u);
    button->add_listener([] { calls.push_back("runtime"); });

    input().tap(*btn);
    frames(1);
    // Listeners from the scene run first, in the order they are listed, then those added at run
    // time.
    EXPECT_EQ(calls, (std::vector<std::string>{"Open", "Show hint", "runtime"}));

    calls.clear();
    button->remove_all_listeners();
    input().tap(*btn);
    frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"Open", "Show hint"}));
}

TEST_F(Widgets, BrokenListenerIsLoggedAndTheOthersStillRun) {
    Node* target = tree().create_node("Menu", canvas);
    target->add_component<MenuProbe>();
    Node* btn = image("Btn", canvas, {0, 0}, {50, 50});
    auto* button = btn->add_component<Button>();
    // An empty component name leaves the method to be looked up on the target node. The one
    // listener that works comes last, so it runs only if the two failures before it do not stop
    // the loop.
    button->on_click.persistent.push_back({target, "", "NoSuchMethod", std::nullopt});
    button->on_click.persistent.push_back({target, "", "Show", std::nullopt});  // wants an argument
    button->on_click.persistent.push_back({target, "", "Open", std::nullopt});
    LogCapture log;
    // A direct call needs neither a pointer nor a frame, so the log can be read straight away.
    button->click();
    EXPECT_EQ(calls, std::vector<std::string>{"Open"});
    EXPECT_TRUE(log.contains("NoSuchMethod"));
    EXPECT_GE(log.count_at_least(LogLevel::Error), 2u);

    // The listeners still refer to the destroyed node. Clicking must then call nothing and must
    // not crash.
    target->destroy();
    frames(1);
    calls.clear();
    button->click();
    EXPECT_TRUE(calls.empty());
}

TEST_F(Widgets, SceneFieldsOfTheWidgets) {
    Node* root = load(nlohmann::json::parse(R"({ "objects": [
      { "name": "Root", "components": [ { "type": "Canvas" } ], "children": [
        { "name": "Label", "components": [ { "type": "Text", "fields": { "text": "<b>Hi</b>", "fontSize": 30, "alignment": "MiddleCenter", "raycastTarget": false } } ] },
        { "name": "Cam", "components": [ { "type": "Camera", "fields": { "viewport": [0.12, 0, 0.75, 1], "orthographicSize": 5.68 } } ] },
        { "name": "Anim", "components": [ { "type": "Animator", "fields": { "state": "Idle" } } ] },
        { "name": "Pager", "components": [ { "type": "ScrollSnap", "fields": { "wrapAround": true, "startingPage": 1 } } ] } ] } ] })"));
    ASSERT_NE(root, nullptr);
    auto* text = root->find("Label")->get_component<Text>();
    EXPECT_EQ(text->text, "<b>Hi</b>") << "no markup parsing";
    EXPECT_EQ(text->font_size, 30);
    EXPECT_EQ(text->alignment, TextAlignment::MiddleCenter);
    EXPECT_FALSE(text->raycast_target);
    auto* cam = root->find("Cam")->get_component<Camera>();
    EXPECT_EQ(cam->viewport, (Rect{0.12f, 0, 0.75f, 1}));
    // The fixture creates no camera, so the one from the scene is the only candidate.
    EXPECT_EQ(Camera::main(), cam);
    EXPECT_EQ(root->find("Anim")->get_component<Animator>()->current_state(), "Idle");
    auto* pager = root->find("Pager")->get_component<ScrollSnap>();
    EXPECT_TRUE(pager->wrap_around);
    EXPECT_EQ(pager->starting_page, 1);
}

TEST_F(Widgets, CameraViewportMapsScreenPixelsToTheCanvas) {
    struct RestoreScreen {
        // The screen size is static and would carry over into later tests. The destructor puts it
        // back however the test body is left.
        ~RestoreScreen() { Screen::set_size(640, 1136); }
    } restore;
    Screen::set_size(1536, 2048);
    Node* cam_node = tree().create_node("Main Camera");
    auto* cam = cam_node->add_component<Camera>();
    // 0.125 of 1536 pixels is 192 and 0.75 is 1152, so the viewport runs from x 192 to 1344.
    cam->viewport = {0.125f, 0, 0.75f, 1};
    // The viewport is 1152×2048 from x 192; the canvas fills its width.
    Vec2 bottom_left = Input::screen_to_canvas({192, 2048 - (2048 - 1136 * 1.8f) / 2});
    // The scale is 1152 / 640 = 1.8, which makes the canvas 2044.8 pixels high and leaves bars of
    // 1.6 above and below. Its bottom edge is at screen y 2046.4; the tolerance absorbs float
    // rounding.
    EXPECT_NEAR(bottom_left.x, 0, 1e-3);
    EXPECT_NEAR(bottom_left.y, 0, 1e-3);
    // 768 is 192 + 576, the middle of the viewport, and world positions count from the canvas
    // centre.
    Vec2 centre = cam->screen_to_world({768, 1024});
    EXPECT_NEAR(centre.x, 0, 1e-3);
    EXPECT_NEAR(centre.y, 0, 1e-3);
}

TEST_F(Widgets, InputFieldTakesTypedAndPastedTextWhileFocused) {
    Node* a_node = image("name", canvas, {0, 0}, {200, 50});
    Node* b_node = image("id", canvas, {0, 100}, {200, 50});
    Node* elsewhere = image("bg", canvas, {0, 500}, {200, 50});
    (void)elsewhere;
    auto* a = a_node->add_component<InputField>();
    auto* b = b_node->add_component<InputField>();
    a->character_limit = 5;
    std::vector<std::string> changes, ends;
    // Each edit reports the whole text after it, not just the part that was added.
    a->on_value_changed.connect([&](const std::string& t) { changes.push_back(t); });
    a->on_end_edit.connect([&](const std::string& t) { ends.push_back(t); });

    input().type_text("lost");
    frames(1);
    EXPECT_EQ(a->text(), "") << "no focus, no text";

    input().tap(*a_node);
    // The newline is dropped: it neither appears in the text nor ends the edit, as the field keeps
    // its focus.
    input().type_text("山田\n");
    input().type_text("太郎abc");  // pasted: cut at the limit, in code points
    // The paste leaves five code points, the limit, with one letter of the three. Backspace then
    // removes that letter as a whole character.
    input().backspace();
    frames(1);
    EXPECT_TRUE(a->focused());
    EXPECT_EQ(a->text(), "山田太郎");
    EXPECT_EQ(changes, (std::vector<std::string>{"山田", "山田太郎a", "山田太郎"}));

    // The tap moves the focus before the typing that follows it, so the text goes to the second
    // field and the first one is left as it was.
    input().tap(*b_node);
    input().type_text("42");
    frames(1);
    EXPECT_EQ(ends, std::vector<std::string>{"山田太郎"}) << "focus moved: the edit ended";
    EXPECT_EQ(b->text(), "42");
    EXPECT_EQ(a->text(), "山田太郎");

    // The point lies on the background image, which has no handler. Losing the focus does not need
    // another widget to take it.
    input().tap_at({10, 510});
    frames(1);
    EXPECT_FALSE(b->focused()) << "a press elsewhere ends the edit";

    b->interactable = false;
    input().tap(*b_node);
    input().type_text("x");
    frames(1);
    EXPECT_EQ(b->text(), "42");
}

TEST_F(Widgets, AnimatorRecordsWhatIsSet) {
    auto* anim = canvas->add_component<Animator>();
    anim->set_bool("createDialog", true);
    anim->set_trigger("close");
    anim->play("Hidden");
    EXPECT_TRUE(anim->get_bool("createDialog"));
    // A name that was never set reads as false, and reading it adds nothing to the history.
    EXPECT_FALSE(anim->get_bool("other"));
    EXPECT_TRUE(anim->is_trigger_set("close"));
    EXPECT_EQ(anim->current_state(), "Hidden");
    EXPECT_EQ(anim->history(), (std::vector<std::string>{"bool createDialog=true", "trigger close", "play Hidden"}));
}

}  // namespace

TEST_F(Widgets, AButtonIsShadedWhileHeldAndWhileSwitchedOff) {
    Node* node = image("Held", canvas, {100, 100}, {200, 100});
    auto* picture = node->get_component<engine::Image>();
    picture->color = {1, 0, 0, 1};
    auto* button = node->add_component<Button>();
    int clicks = 0;
    button->add_listener([&] { ++clicks; });
    frames(1);
    // White shade means unchanged. The shade is kept apart from the image's colour, so the button
    // can darken the picture without losing the colour set on it.
    const engine::Color normal{1, 1, 1, 1};
    EXPECT_EQ(picture->shade, normal);

    input().pointer_down({200, 150});
    frames(1);
    EXPECT_TRUE(button->pressed());
    EXPECT_LT(picture->shade.r, 1.f) << "held: darker";
    EXPECT_EQ(picture->color, (engine::Color{1, 0, 0, 1})) << "the colour itself is the game's";
    engine::Texture held = engine::render_frame(eng(), 640, 1136);
    // Pixel rows count from the top, so canvas y 150 is row 986. Four bytes a pixel with red first
    // give index (986 * 640 + 200) * 4 = 2524960; unshaded red would be 255 there.
    EXPECT_LT(held.rgba[(static_cast<size_t>(1136 - 150) * 640 + 200) * 4], 200) << "drawn darker";
    input().pointer_up({200, 150});
    frames(1);
    EXPECT_FALSE(button->pressed());
    EXPECT_EQ(picture->shade, normal);
    EXPECT_EQ(clicks, 1);

    // Switched off it stays darker, and a press does not hold it.
    button->set_interactable(false);
    // Read without a frame in between: switching the button off changes the shade at once.
    engine::Color off = picture->shade;
    EXPECT_LT(off.r, 1.f);
    input().pointer_down({200, 150});
    frames(1);
    EXPECT_FALSE(button->pressed());
    input().pointer_up({200, 150});
    frames(1);
    EXPECT_EQ(picture->shade, off);
    button->set_interactable(true);
    EXPECT_EQ(picture->shade, normal);

    // A button that goes away while held lets go.
    input().pointer_down({200, 150});
    frames(1);
    // Deactivating the node has to release the button itself, as no pointer release is sent and no
    // further frame runs.
    node->set_active(false);
    EXPECT_FALSE(button->pressed());
}
