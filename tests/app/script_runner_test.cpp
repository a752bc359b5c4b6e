#include <gtest/gtest.h>

#include "app/registration.h"
#include "app/script_runner.h"
#include "engine/core/log.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "tests/support/test_engine.h"

namespace {

using app::ScriptCommand;
using app::ScriptOutcome;

TEST(ScriptParse, BadScriptsNameTheirLine) {
    struct Case {
        const char* script;
        const char* fragment;
    };
    const Case cases[] = {
        {"frames 1\nfly away\n", "line 2: unknown command \"fly\""},
        {"frames\n", "line 1: frames takes 1 argument(s), got 0"},
        {"# note\n\nexpect-text A\n", "line 3: expect-text takes 2 argument(s)"},
        {"frames -3\n", "line 1: bad argument to frames"},
        {"frames 2.5\n", "line 1: bad argument to frames"},
        {"wait soon\n", "line 1: bad argument to wait"},
        {"tap-at 1 x\n", "line 1: bad argument to tap-at"},
        {"expect-step 3 done\n", "line 1: bad argument to expect-step"},
        {"frames 1\nexpect-text \"UI/A b 1\n", "line 2: unterminated quote"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        std::vector<ScriptCommand> commands;
        ScriptOutcome outcome = app::parse_script(c.script, commands);
        EXPECT_FALSE(outcome.ok);
        EXPECT_NE(outcome.message.find(c.fragment), std::string::npos) << outcome.message;
    }
}

TEST(ScriptParse, QuotesHoldBlanksAndCommentsEndTheLine) {
    std::vector<ScriptCommand> commands;
    ASSERT_TRUE(app::parse_script("tap \"Utili/DB Manager\"  # the manager\nexpect-text A \"two words\"\n", commands).ok);
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].args, std::vector<std::string>{"Utili/DB Manager"});
    EXPECT_EQ(commands[1].line, 2);
    EXPECT_EQ(commands[1].args, (std::vector<std::string>{"A", "two words"}));
}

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

    ScriptOutcome run(const std::string& script) {
        std::vector<ScriptCommand> commands;
        ScriptOutcome parsed = app::parse_script(script, commands);
        if (!parsed.ok) return parsed;
        app::ScriptRunner runner(*engine, log, 1.0 / 60);
        return runner.run(commands);
    }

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

    // A cover in front of the button takes the tap.
    engine::Node* cover = engine->tree().create_node("Cover", engine->tree().find("Root"));
    cover->rect().stretch_to_parent();
    cover->add_component<engine::Image>();
    EXPECT_TRUE(run("tap \"Root/Press me\"\n").ok);
    EXPECT_EQ(clicks, 1);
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
