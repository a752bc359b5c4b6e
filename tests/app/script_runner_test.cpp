/*
 * Checks the script language that drives the game without a player, first as text and then against
 * a live scene. The parsing tests call the parser alone and compare the commands or messages it
 * gives. The others build a small tree of nodes, send scripts through a shared helper that parses
 * and then runs them, and read the outcome, a click counter and the captured log. Messages are
 * compared almost word for word, so rewording one in the runner means changing it here too.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/registration.h"
#include "app/runner_hooks.h"
#include "app/script_runner.h"
#include "engine/core/log.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "tests/support/test_engine.h"

namespace {

using app::ScriptCommand;
using app::ScriptOutcome;

TEST(ScriptParse, BadScriptsNameTheirLineAndWhatItExpected) {
    struct Case {
        const char* script;
        const char* fragment;
    };
    const Case cases[] = {
        {"frames 1\nfly away\n", "line 2: unknown command \"fly\" (the commands are background, expect-active"},
        {"frames\n", "line 1: frames N: expected 1 argument, got 0"},
        {"# note\n\nexpect-text A\n", "line 3: expect-text PATH TEXT: expected 2 arguments, got 1"},
        {"quit now\n", "line 1: quit: expected 0 arguments, got 1"},
        {"frames -3\n", "line 1: frames N: N is a whole number of frames, not \"-3\""},
        {"frames 2.5\n", "line 1: frames N: N is a whole number of frames, not \"2.5\""},
        {"wait soon\n", "line 1: wait SECONDS: SECONDS is a number of seconds from 0 to 1000000, not \"soon\""},
        {"tap-at x 1\n", "line 1: tap-at X Y: X is a number (canvas x), not \"x\""},
        {"tap-at 1 y\n", "line 1: tap-at X Y: Y is a number (canvas y), not \"y\""},
        {"expect-step 3 done\n", "line 1: expect-step ID ISCLEAR: ISCLEAR is a whole number (9 open, 1 done), not \"done\""},
        {"frames 1\nexpect-text \"UI/A b 1\n", "line 2: unterminated quote"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        std::vector<ScriptCommand> commands;
        ScriptOutcome outcome = app::parse_script(c.script, commands);
        EXPECT_FALSE(outcome.ok);
        // A substring is enough here, so the list of known commands can grow past "expect-active"
        // without breaking the first case.
        EXPECT_NE(outcome.message.find(c.fragment), std::string::npos) << outcome.message;
    }
}

TEST(ScriptParse, EveryBadLineIsReportedAndNothingIsKept) {
    std::vector<ScriptCommand> commands;
    ScriptOutcome outcome = app::parse_script(
        "frames 1\nframes x\nexpect-scene TitleScene\nfly\ntap-at a b\n", commands);
    EXPECT_FALSE(outcome.ok);
    std::vector<std::string> lines;
    std::istringstream in(outcome.message);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // Has to be an ASSERT, because the checks below index into the vector.
    ASSERT_EQ(lines.size(), 3u) << outcome.message;
    EXPECT_EQ(lines[0], "line 2: frames N: N is a whole number of frames, not \"x\"");
    EXPECT_EQ(lines[1].rfind("line 4: unknown command \"fly\"", 0), 0u) << lines[1];
    // Two bad arguments on one line share one message line, joined by "; ", so the count above
    // stays at three.
    EXPECT_EQ(lines[2], "line 5: tap-at X Y: X is a number (canvas x), not \"a\"; Y is a number (canvas y), not \"b\"");
    EXPECT_TRUE(commands.empty()) << "a script with a bad line runs nothing";
}

// The first line shows a quoted path keeping its blank and the trailing comment adding no
// argument. The second shows that a command remembers its own script line, which the runner's
// failure messages need.
TEST(ScriptParse, QuotesHoldBlanksAndCommentsEndTheLine) {
    std::vector<ScriptCommand> commands;
    ASSERT_TRUE(app::parse_script("tap \"Utili/DB Manager\"  # the manager\nexpect-text A \"two words\"\n", commands).ok);
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].args, std::vector<std::string>{"Utili/DB Manager"});
    EXPECT_EQ(commands[1].line, 2);
    EXPECT_EQ(commands[1].args, (std::vector<std::string>{"A", "two words"}));
}

// Fixture with one button at the centre and one text label above it, under a root that fills the
// canvas. Each test gets its own engine, but scripts run one after another within a test act on
// the same scene, so state and the click count carry over.
class ScriptRun : public ::testing::Test {
protected:
    void SetUp() override {
        app::register_all_types();
        app::install_systems(*engine);
        auto& tree = engine->tree();
        engine::Node* root = tree.create_node("Root");
        root->rect().stretch_to_parent();
        button = tree.create_node("Press me", root);
        button->rect().size_delta = {200, 100};
        button->add_component<engine::Image>();
        button->add_component<engine::Button>()->add_listener([this] { ++clicks; });
        label = tree.create_node("Label", root);
        label->rect().anchored_position = {0, 300};  // clear of the button
        label->add_component<engine::Text>()->set_text("hello");
    }

    // A parse failure comes back as the outcome and nothing is run, so callers see parse and run
    // errors through the same message. The runner is new on each call; the engine, the log and the
    // scene are not.
    ScriptOutcome run(const std::string& script) {
        std::vector<ScriptCommand> commands;
        ScriptOutcome parsed = app::parse_script(script, commands);
        if (!parsed.ok) return parsed;
        app::ScriptRunner runner(*engine, log, 1.0 / 60);
        return runner.run(commands);
    }

    // Declared before the engine on purpose to keep: members are built in this order and destroyed
    // in reverse, so the capture is there before the engine starts and outlasts it.
    engine::LogCapture log;
    testing_support::TestEngine engine{"runner"};
    engine::Node* button = nullptr;
    engine::Node* label = nullptr;
    int clicks = 0;
};

TEST_F(ScriptRun, TapsGoThroughTheHitTestAndExpectationsHold) {
    ScriptOutcome outcome = run(
        "tap \"Root/Press me\"\n"
        "expect-text //Label hello\n"
        "expect-active Root/Label\n"
        "expect-missing Root/Nothing\n");
    EXPECT_TRUE(outcome.ok) << outcome.message;
    EXPECT_EQ(clicks, 1);

    // A cover in front of the button takes the tap: the runner says so.
    engine::Node* cover = engine->tree().create_node("Cover", engine->tree().find("Root"));
    // The cover is a later sibling that fills the root, so its image is hit before the button. It
    // has no click handler of its own, and the tap must fail rather than fall through, which is
    // why the count stays at 1.
    cover->rect().stretch_to_parent();
    cover->add_component<engine::Image>();
    outcome = run("tap \"Root/Press me\"\n");
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.message, "line 1: tap: the tap on \"Root/Press me\" is taken by \"Root/Cover\"");
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScriptRun, TypePutsTheTextInAsTypingWouldWithItsEvents) {
    engine::Node* node = engine->tree().create_node("Name", engine->tree().find("Root"));
    node->rect().anchored_position = {0, -300};
    node->rect().size_delta = {300, 60};
    node->add_component<engine::Image>();
    auto* field = node->add_component<engine::InputField>();
    // Set before the listeners are connected, so "old" is not recorded. It also shows that typing
    // replaces the text that was there instead of adding to it.
    field->set_text("old");
    std::vector<std::string> changes, ends;
    field->on_value_changed.connect([&](const std::string& t) { changes.push_back(t); });
    field->on_end_edit.connect([&](const std::string& t) { ends.push_back(t); });
    engine.frames(1);

    ScriptOutcome outcome = run("type Root/Name \"张 小明\"\nexpect-text Root/Name \"张 小明\"\n");
    EXPECT_TRUE(outcome.ok) << outcome.message;
    // How many change events typing raises is left open; only the last must hold the whole text.
    // The end-edit event must come exactly once.
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.back(), "张 小明");
    EXPECT_EQ(ends, std::vector<std::string>{"张 小明"});
    EXPECT_FALSE(field->focused());

    field->set_interactable(false);
    outcome = run("type Root/Name x\n");
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.message, "line 1: type: \"Root/Name\" takes no typing (not interactable)");
    outcome = run("type Root/Label x\n");
    EXPECT_EQ(outcome.message, "line 1: type: \"Root/Label\" has no input field");
}

// A small scene with one object per way a tap can fail to reach what a
// script names, and the ways it legitimately reaches it.
class ScriptTapRules : public ScriptRun {
protected:
    // The base set-up must run first, since it makes the "Root" that is looked up here. Objects
    // are 80 by 80 and placed clear of the base button, which reaches 100 to each side and 50 up
    // and down from the centre.
    void SetUp() override {
        ScriptRun::SetUp();
        auto& tree = engine->tree();
        engine::Node* root = tree.find("Root");
        auto place = [&](const char* name, engine::Node* parent, engine::Vec2 at) {
            engine::Node* n = tree.create_node(name, parent);
            n->rect().anchored_position = at;
            n->rect().size_delta = {80, 80};
            return n;
        };
        // Returns the node so that calls can be chained. These buttons add to the same counter as
        // the base fixture's button.
        auto clickable = [&](engine::Node* n) {
            n->add_component<engine::Image>();
            n->add_component<engine::Button>()->add_listener([this] { ++clicks; });
            return n;
        };
        clickable(place("Inactive", root, {-200, -400}))->set_active(false);

        clickable(place("Covered", root, {-200, -250}));
        place("Cover", root, {-200, -250})->add_component<engine::Image>();

        // The inner image takes the hit but has no handler, so the click goes up to the parent's
        // button. A tap that lands on a child of the named object therefore counts as reaching it.
        engine::Node* parent = clickable(place("Parent", root, {0, -250}));
        place("Inner", parent, {0, 0})->add_component<engine::Image>();  // a raycast target inside
        auto* glass = place("Glass", root, {0, -250})->add_component<engine::Image>();
        glass->set_alpha(0);  // drawn above it, but clear
        glass->raycast_target = false;

        engine::Node* button = clickable(place("Button", root, {200, -250}));
        auto* caption = place("Caption", button, {0, 0})->add_component<engine::Text>();
        caption->set_text("go");
        caption->raycast_target = false;  // the button under it takes the tap

        // The wall itself is an ordinary clickable image; only the group on its parent hides it.
        engine::Node* parked = place("Parked", root, {-200, 400});
        parked->add_component<engine::CanvasGroup>()->alpha = 0;
        clickable(place("Wall", parked, {0, 0}));

        clickable(place("Offscreen", root, {900, 0}));

        // The image still takes raycasts at alpha 0, so a hit test alone would let this tap
        // through. The refusal comes from the visibility check.
        auto* clear = clickable(place("Clear", root, {200, 400}))->get_component<engine::Image>();
        clear->set_alpha(0);  // a tap area with nothing drawn

        auto* loose = place("Loose", root, {0, 400})->add_component<engine::Text>();
        loose->set_text("a note");
        loose->raycast_target = false;  // nothing under it takes taps
    }
};

TEST_F(ScriptTapRules, TapsReachOnlyWhatAPlayerCouldTap) {
    struct Case {
        const char* path;
        const char* error;  // empty when the tap lands
        int clicks;
    };
    const Case cases[] = {
        {"Root/Inactive", "\"Root/Inactive\" is not visible: it is inactive", 0},
        {"Root/Covered", "the tap on \"Root/Covered\" is taken by \"Root/Cover\"", 0},
        {"Root/Parent", "", 1},
        {"Root/Button/Caption", "", 1},
        {"Root/Parked/Wall", "\"Root/Parked/Wall\" is not visible: a canvas group above it is at alpha 0", 0},
        {"Root/Offscreen", "\"Root/Offscreen\" is not visible: it lies outside the canvas", 0},
        {"Root/Clear", "\"Root/Clear\" is not visible: nothing on it or below it is drawn", 0},
        {"Root/Loose", "the tap on \"Root/Loose\" is taken by nothing", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // All cases share one scene, so the counter is cleared to make each expected count stand
        // for that case alone.
        clicks = 0;
        ScriptOutcome outcome = run("frames 1\ntap " + std::string(c.path) + "\n");
        if (*c.error) {
            EXPECT_FALSE(outcome.ok);
            EXPECT_EQ(outcome.message, "line 2: tap: " + std::string(c.error));
        } else {
            EXPECT_TRUE(outcome.ok) << outcome.message;
        }
        EXPECT_EQ(clicks, c.clicks);
    }
}

TEST_F(ScriptTapRules, VisibleAndHiddenFollowWhatIsDrawn) {
    EXPECT_TRUE(run("expect-visible Root/Parent\nexpect-visible Root/Button/Caption\nexpect-hidden Root/Inactive\n"
                    "expect-hidden Root/Parked/Wall\nexpect-hidden Root/Offscreen\nexpect-hidden Root/Clear\n")
                    .ok);
    // The group sits on "Parked" itself, yet the message says "above it": the search for a clear
    // group starts at the named object.
    ScriptOutcome outcome = run("expect-visible Root/Parked\n");
    EXPECT_EQ(outcome.message,
              "line 1: expect-visible: expected \"Root/Parked\" visible, found hidden: a canvas group above it is at alpha 0");
    outcome = run("expect-hidden Root/Parent\n");
    EXPECT_EQ(outcome.message, "line 1: expect-hidden: expected \"Root/Parent\" hidden, found visible");
    outcome = run("expect-hidden Root/Covered\nexpect-visible Root/Covered\n");
    EXPECT_EQ(outcome.message,
              "line 2: expect-visible: expected \"Root/Covered\" visible, found hidden: its centre is covered by "
              "\"Root/Cover\"");
}

TEST_F(ScriptTapRules, TheTraceNamesPointHitAndHandler) {
    app::trace_taps(*engine, false);
    ASSERT_TRUE(run("tap Root/Button/Caption\n").ok);
    // The script names the caption, but the trace names the button that was hit. The point is in
    // canvas units: the button lies at (200, -250) from the centre, so (520, 318) puts the centre
    // at (320, 568), with y growing upwards.
    EXPECT_TRUE(log.contains("[tap] (520, 318) hit \"Root/Button\", handled by \"Root/Button\" [Button]"))
        << (log.lines().empty() ? std::string("no log") : log.lines().back().text);
}

TEST_F(ScriptRun, AFailedExpectationNamesItsLineWhatWasExpectedAndWhatWasFound) {
    ScriptOutcome outcome = run("frames 2\n\nexpect-text Root/Label goodbye\nframes 1\n");
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.message, "line 3: expect-text: expected text \"goodbye\", found \"hello\"");

    outcome = run("tap Root/Ghost\n");
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.message, "line 1: tap: expected an object at \"Root/Ghost\", found none");
}

}  // namespace

namespace {

TEST_F(ScriptRun, RelativeScreenshotsGoToTheOutputFolder) {
    testing_support::TempDir out{"runner-out"};
    std::vector<ScriptCommand> commands;
    ASSERT_TRUE(app::parse_script("screenshot pictures/one.png\n", commands).ok);
    // Built by hand because the fixture's helper offers no way to set the output folder, which has
    // to be known before the commands run.
    app::ScriptRunner runner(*engine, log, 1.0 / 60);
    runner.set_output_dir(out.path());
    ScriptOutcome outcome = runner.run(commands);
    ASSERT_TRUE(outcome.ok) << outcome.message;
    // The test does not make "pictures", so the screenshot command has to create missing folders
    // under the output folder.
    EXPECT_TRUE(std::filesystem::is_regular_file(out.path() / "pictures" / "one.png"));
    EXPECT_FALSE(std::filesystem::exists("pictures/one.png")) << "nothing lands in the current folder";
}

}  // namespace
