/*
 * Steps the two faders frame by frame and checks what each frame leaves behind. myFade changes the
 * alpha of the Image on its own node; FadeManager darkens the screen, changes the scene and lifts
 * the cover again. The myFade tests set flags on the component and read the picture's alpha. The
 * FadeManager tests run an engine over a temporary folder of empty scenes and watch the overlay,
 * the log and an ad back-end that counts requests. Time passes in stepped frames, so the frame
 * counts are chosen a little to either side of the expected moment.
 */
#include <gtest/gtest.h>

#include <functional>

#include <nlohmann/json.hpp>

#include "engine/io/file_system.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/image.h"
#include "game/flow/fade_manager.h"
#include "game/flow/my_fade.h"
#include "tests/game/flow_test_ads.h"
#include "tests/support/test_engine.h"

namespace {

constexpr double kFrame = 1.0 / 60;

// ---------------------------------------------------------------- myFade

class MyFadeTest : public ::testing::Test {
protected:
    // The fader is never handed a picture: it works on the Image that shares its node. Both
    // pointers are valid only while that node lives.
    MyFadeTest() {
        engine::Node* node = te->tree().create_node("Fader");
        image = node->add_component<engine::Image>();
        fade = node->add_component<myFade>();
    }

    // The alpha drawn in each of `n` frames.
    std::vector<float> drawn(int n) {
        std::vector<float> out;
        for (int i = 0; i < n; ++i) {
            te.frames(1);
            out.push_back(image->color.a);
        }
        return out;
    }

    testing_support::TestEngine te{"myfade"};
    engine::Image* image;
    myFade* fade;
};

// A frame draws the current alfa and then lowers it by speed: 1, 0.75, 0.5, 0.25. The fourth step
// reaches 0 and runs the callback in the same frame, but that 0 is never put on the picture. Steps
// of 0.25 are exact in binary, so the vectors can be compared for plain equality.
TEST_F(MyFadeTest, FadeOutDrawsOneStepAFrameAndKeepsTheLastDrawnAlpha) {
    int completions = 0;
    image->color = {0.2f, 0.4f, 0.6f, 1};
    fade->speed = 0.25f;
    fade->onCompleteFadeOut = [&] { ++completions; };
    fade->isFadeOut = true;

    std::vector<float> alphas;
    for (int i = 0; i < 4; ++i) {
        te.frames(1);
        alphas.push_back(image->color.a);
        EXPECT_EQ(completions, i == 3 ? 1 : 0) << "frame " << i;
    }
    EXPECT_EQ(alphas, (std::vector<float>{1, 0.75f, 0.5f, 0.25f}));
    EXPECT_TRUE(fade->ismyFadeEnd);
    EXPECT_FLOAT_EQ(fade->alfa, 1);  // reset without being drawn

    // Frames after the end must not draw the reset alfa of 1, which would make the picture flash
    // back, nor run the callback again.
    EXPECT_EQ(drawn(3), (std::vector<float>{0.25f, 0.25f, 0.25f}));
    EXPECT_EQ(completions, 1);
    EXPECT_FLOAT_EQ(image->color.r, 0.2f);
    EXPECT_FLOAT_EQ(image->color.b, 0.6f);
}

// Without a chain alfa goes back to the value the fade began with; with fadechain it stays at the
// value reached, 1 after a fade-in and 0 after a fade-out.
TEST_F(MyFadeTest, TheEndValueDependsOnTheChain) {
    struct Case {
        bool fadeIn;
        bool chain;
        float start;
        float endAlfa;
    };
    for (Case c : {Case{true, false, 0, 0}, Case{true, true, 0, 1}, Case{false, false, 1, 1},
                   Case{false, true, 1, 0}}) {
        SCOPED_TRACE(testing::Message() << "fadeIn " << c.fadeIn << " chain " << c.chain);
        engine::Node* node = te->tree().create_node("Case");
        auto* img = node->add_component<engine::Image>();
        img->color.a = c.start;
        auto* f = node->add_component<myFade>();
        f->speed = 0.25f;
        // The conditional below yields the flag itself and not a copy, so the assignment sets
        // isFadeIn or isFadeOut on the component.
        f->fadechain = c.chain;
        (c.fadeIn ? f->isFadeIn : f->isFadeOut) = true;
        te.frames(6);
        EXPECT_TRUE(f->ismyFadeEnd);
        EXPECT_FLOAT_EQ(f->alfa, c.endAlfa);
    }
}

// The fade-out wins when both flags are set: the frames show 1 and 0.5, where a fade-in would have
// shown 0 and 0.5.
TEST_F(MyFadeTest, BothDirectionsSetFadesOutOnly) {
    int ins = 0, outs = 0;
    fade->speed = 0.5f;
    fade->isFadeOut = true;
    fade->isFadeIn = true;
    fade->onCompleteFadeIn = [&] { ++ins; };
    fade->onCompleteFadeOut = [&] { ++outs; };
    EXPECT_EQ(drawn(2), (std::vector<float>{1, 0.5f}));
    EXPECT_EQ(outs, 1);
    EXPECT_EQ(ins, 0);
}

TEST_F(MyFadeTest, InitFadeLetsAFinishedFaderRunAgainFromZero) {
    fade->speed = 0.5f;
    fade->isFadeOut = true;
    te.frames(3);
    ASSERT_TRUE(fade->ismyFadeEnd);

    // InitFade acts at once: the alpha is 0 before another frame is stepped, and the component
    // that had finished takes the new fade-in.
    fade->InitFade();
    EXPECT_FLOAT_EQ(image->color.a, 0);
    int ins = 0;
    fade->onCompleteFadeIn = [&] { ++ins; };
    fade->isFadeIn = true;
    EXPECT_EQ(drawn(2), (std::vector<float>{0, 0.5f}));
    EXPECT_EQ(ins, 1);
}

TEST_F(MyFadeTest, FinishDestroyRemovesTheObjectAtTheEndOfAFadeOut) {
    // The weak handle can be asked after the node is gone. At speed 0.5 the fade ends in the
    // second frame and the node goes in that same step, so image and fade must not be used
    // afterwards.
    engine::Weak<engine::Node> node(&fade->node());
    fade->speed = 0.5f;
    fade->isFinishDestroy = true;
    fade->isFadeOut = true;
    te.frames(1);
    EXPECT_TRUE(node);
    te.frames(1);
    EXPECT_FALSE(node);
}

// Neither fade flag is set, so the fader is idle throughout. At 60 frames a second, 170 frames are
// 2.8 s and 190 are 3.2 s, one on each side of the limit.
TEST_F(MyFadeTest, TimeOutLineIsWrittenOnceAfterThreeSeconds) {
    engine::LogCapture log;
    te.frames(170);
    EXPECT_EQ(log.count("タイムアウト"), 0u);
    te.frames(20);
    EXPECT_EQ(log.count("タイムアウト"), 1u);
    te.frames(400);
    EXPECT_EQ(log.count("タイムアウト"), 1u);
}

// ----------------------------------------------------------- FadeManager

// An engine over a small application folder of empty scenes.
class FadeManagerTest : public ::testing::Test {
protected:
    FadeManagerTest() {
        auto scenes = dir.path() / "app" / "scenes";
        std::filesystem::create_directories(scenes);
        std::vector<std::string> names{"TitleScene", "Game", "Stage1"};
        for (auto& name : names) engine::files::write_text(scenes / (name + ".json"), R"({"objects": []})");
        engine::files::write_text(scenes / "build.json", nlohmann::json{{"scenes", names}}.dump());
        engine::EngineOptions options;
        options.paths.app_dir = dir.path() / "app";
        options.paths.data_root = dir.path() / "data";
        eng = std::make_unique<engine::Engine>(options);
        ads = &flow_test::installRecordingAds();
        // The manager sits on a node of this engine's tree, so it is asked for after the engine
        // exists.
        fader = FadeManager::Instance();
    }

    void frames(int n) { eng->step_frames(n, kFrame); }
    void load(const std::string& scene) {
        eng->scenes().load_scene_immediately(scene);
        frames(1);
    }
    std::string active() { return eng->scenes().active_scene_name(); }
    // The cover drawn in the last frame, if any.
    std::optional<engine::Color> cover() {
        auto& quads = eng->overlay().quads();
        // An absent cover is kept apart from one with alpha 0; the checks at the end of a fade
        // expect no quad at all.
        if (quads.empty()) return std::nullopt;
        return quads.back();
    }

    // Declared before eng and so destroyed after it: the folder outlives the engine that runs over
    // it.
    testing_support::TempDir dir{"fade"};
    std::unique_ptr<engine::Engine> eng;
    flow_test::RecordingAds* ads;
    FadeManager* fader;
};

// The 3 s cover the darkening alone, so 90 of 180 frames give alpha 0.5. At frame 185 the new
// scene is active under a nearly full cover. The lift takes 1 s, not 3: frame 215 is about
// half-way and by frame 250 the cover is gone.
TEST_F(FadeManagerTest, FromTheTitleTheCoverRisesLoadsAndLiftsOverOneSecond) {
    load("TitleScene");
    engine::LogCapture log;
    fader->LoadScene("Game", 3);
    frames(90);
    ASSERT_TRUE(cover());
    EXPECT_NEAR(cover()->a, 0.5f, 0.02f);
    EXPECT_EQ(cover()->r, 0);
    EXPECT_EQ(active(), "TitleScene");

    frames(95);
    EXPECT_EQ(active(), "Game");
    EXPECT_EQ(fader->OldScene, "TitleScene");
    EXPECT_EQ(fader->NowScene, "Game");
    EXPECT_TRUE(log.contains("インステ動画再生しません。"));
    EXPECT_GT(cover()->a, 0.9f);

    frames(30);
    EXPECT_NEAR(cover()->a, 0.5f, 0.06f);
    frames(35);
    EXPECT_FALSE(fader->isFading);
    EXPECT_FALSE(cover());
    EXPECT_EQ(ads->interstitials, 0);
}

// The choice is made inside LoadScene, but the ad is requested after the load: none at frame 55,
// one at frame 65, with the darkening ending near 60. The flag is cleared by then, and the fade-in
// brings no second request.
TEST_F(FadeManagerTest, LeavingASceneOffTheListAsksForOneInterstitialAfterTheLoad) {
    load("Stage1");
    fader->LoadScene("TitleScene", 1);
    EXPECT_TRUE(fader->isInterstitial);
    frames(55);
    EXPECT_EQ(ads->interstitials, 0);
    frames(10);
    EXPECT_EQ(active(), "TitleScene");
    EXPECT_EQ(ads->interstitials, 1);
    EXPECT_FALSE(fader->isInterstitial);
    frames(65);
    EXPECT_FALSE(fader->isFading);
    EXPECT_EQ(ads->interstitials, 1);
}

TEST_F(FadeManagerTest, ASceneOutsideTheBuildIsRefusedAtOnceAndNothingFades) {
    load("Game");
    engine::LogCapture log;
    EXPECT_FALSE(fader->LoadScene("NoSuchScene", 1));
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "LoadScene(\"NoSuchScene\") is refused"));
    frames(2);
    EXPECT_FALSE(fader->isFading);
    EXPECT_FALSE(cover());

    // A refused name must leave the manager free, so a valid change right after it is accepted and
    // runs to its end.
    EXPECT_TRUE(fader->LoadScene("TitleScene", 1));
    frames(70);
    EXPECT_EQ(active(), "TitleScene");
    EXPECT_EQ(log.count("OnSceneLoadedOnSceneLoaded"), 1u);
}

// A second change asked for at each moment of a first one, from the title
// to "Game": refused while the screen darkens and while "Game" loads (the
// caller is told), accepted during the fade-in (it starts when the fade-in
// ends) and at once after it.
TEST_F(FadeManagerTest, ASecondChangeIsRefusedUntilTheNextSceneIsInThenAccepted) {
    struct Case {
        const char* moment;
        std::function<void(engine::LogCapture&)> reach;
        bool accepted;
    };
    // Gives up after 400 frames, so a moment that never comes shows as failed expectations and not
    // as an endless loop.
    auto stepUntil = [this](const std::function<bool()>& reached) {
        for (int i = 0; i < 400 && !reached(); ++i) frames(1);
    };
    const Case cases[] = {
        {"fade-out", [this](engine::LogCapture&) { frames(30); }, false},
        {"load",
         [&](engine::LogCapture& log) {
             // The line is logged while the old scene is still active, which marks the gap between
             // the darkening and the scene change.
             stepUntil([&] { return log.contains("TransSceneTransSceneTransScene"); });
             EXPECT_EQ(active(), "TitleScene");
         },
         false},
        {"fade-in",
         [&](engine::LogCapture&) {
             stepUntil([&] { return active() == "Game"; });
             frames(20);
             EXPECT_TRUE(fader->isFading);
         },
         true},
        {"just after",
         [&](engine::LogCapture&) {
             stepUntil([&] { return active() == "Game" && !fader->isFading; });
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moment);
        load("TitleScene");
        // A new capture for each case keeps the counts below to the changes of that case.
        engine::LogCapture log;
        ASSERT_TRUE(fader->LoadScene("Game", 1));
        c.reach(log);
        EXPECT_EQ(fader->LoadScene("Stage1", 1), c.accepted);
        EXPECT_EQ(log.contains(engine::LogLevel::Warning, "LoadScene(\"Stage1\") is refused"), !c.accepted);
        frames(300);
        EXPECT_EQ(active(), c.accepted ? "Stage1" : "Game");
        EXPECT_FALSE(fader->isFading);
        // A refused request must not surface later, so the load runs once for it and twice for an
        // accepted one.
        EXPECT_EQ(log.count("TransSceneTransSceneTransScene"), c.accepted ? 2u : 1u);
        EXPECT_EQ(log.count("OnSceneLoadedOnSceneLoaded"), c.accepted ? 2u : 1u);
    }
}

// The darkening ends near frame 60, "Game" is fading in at 80, and the waiting change starts near
// 120, so frame 140 falls into its darkening.
TEST_F(FadeManagerTest, OnlyOneChangeWaitsForTheFadeIn) {
    load("TitleScene");
    engine::LogCapture log;
    ASSERT_TRUE(fader->LoadScene("Game", 1));
    frames(80);
    ASSERT_EQ(active(), "Game");
    EXPECT_TRUE(fader->LoadScene("Stage1", 1));
    // The first waiting change keeps its place: the warning names "Stage1", not the scene refused
    // here.
    EXPECT_FALSE(fader->LoadScene("TitleScene", 1));
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "LoadScene(\"Stage1\") is already waiting"));

    // The waiting change, once started, is guarded as any other: a press
    // while it darkens is refused.
    frames(60);
    ASSERT_EQ(active(), "Game");
    ASSERT_TRUE(fader->isFading);
    ASSERT_GT(fader->fadeAlpha, 0.f) << "the change to \"Stage1\" darkens the screen";
    EXPECT_FALSE(fader->LoadScene("TitleScene", 1));
    frames(300);
    EXPECT_EQ(active(), "Stage1");
    EXPECT_EQ(log.count("TransSceneTransSceneTransScene"), 2u);

    // No handler was left behind: a later load, whichever way, fades in once.
    eng->scenes().load_scene("TitleScene");
    frames(2);
    // Still 2: a load made straight through the scene manager brings no fade-in.
    EXPECT_EQ(log.count("OnSceneLoadedOnSceneLoaded"), 2u);
    EXPECT_FALSE(fader->isFading);
}

TEST_F(FadeManagerTest, KeptAcrossLoadsAndASecondFaderDestroysItself) {
    EXPECT_TRUE(eng->tree().kept(&fader->node()));
    load("TitleScene");
    EXPECT_EQ(FadeManager::Instance(), fader);
    // The newcomer takes its whole node with it, not just the component, within one frame.
    engine::Node* other = eng->tree().create_node("Fader2");
    other->add_component<FadeManager>();
    frames(1);
    EXPECT_EQ(eng->tree().find("Fader2"), nullptr);
}

// An image fade uses the same isFading flag as a scene change. Over 1 s the alpha is 0.5 at frame
// 30, and the handler has run once by frame 61.
TEST_F(FadeManagerTest, FadeOutImageLowersTheAlphaAndNotifiesOnce) {
    engine::Node* node = eng->tree().create_node("Chapter");
    auto* image = node->add_component<engine::Image>();
    int done = 0;
    fader->CompleteFadeOutHandler.connect([&] { ++done; });
    frames(1);
    fader->FadeOutImage(image, 1);
    EXPECT_FLOAT_EQ(image->color.a, 1);
    frames(30);
    EXPECT_NEAR(image->color.a, 0.5f, 0.02f);
    EXPECT_TRUE(fader->isFading);
    frames(31);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(fader->isFading);
    EXPECT_NEAR(image->color.a, 0, 0.02f);
}

}  // namespace
