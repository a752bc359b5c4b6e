/*
 * Plays the title and ending scenes with the application's own types and systems and checks their
 * state at set times. The fixture gives each test a fresh engine and records the name of every
 * scene reported as loaded. A test loads a scene, advances engine time and looks nodes up by their
 * path under the root "UI". A null lookup is a result in itself, as it shows that an object has
 * been destroyed.
 */
#include <gtest/gtest.h>

#include <functional>

#include "app/registration.h"
#include "engine/platform/url_opener.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "game/flow/end.h"
#include "game/flow/main_controller.h"
#include "game/flow/my_fade.h"
#include "game/flow/title.h"
#include "game/promo/ad_manager.h"
#include "tests/support/test_engine.h"

namespace {

// The title and the ending as the game ships them.
class FrameScenes : public ::testing::Test {
protected:
    static void SetUpTestSuite() { app::register_all_types(); }
    void SetUp() override {
        app::install_systems(*te);
        te->scenes().loaded.connect([this](const std::string& name) { loads.push_back(name); });
    }

    void load(const std::string& scene) {
        // A failed ASSERT leaves this helper only; the calling test carries on.
        ASSERT_TRUE(te->scenes().load_scene_immediately(scene));
        te.frames(1);
    }
    engine::Node* ui(const std::string& path) {
        engine::Node* root = te->tree().find("UI");
        return root ? root->find(path) : nullptr;
    }
    std::string active() { return te->scenes().active_scene_name(); }

    testing_support::TestEngine te{"frame-scenes"};
    std::vector<std::string> loads;
};

// The splash is there at 0.9 s and gone at 1.9 s. The second title load brings no splash, and
// AdManager, on its kept node, is still the first and sole instance although the title was loaded
// twice.
TEST_F(FrameScenes, TheSplashShowsOnTheFirstTitleOfARunAndFadesOut) {
    load("TitleScene");
    ASSERT_NE(ui("AppInitBg"), nullptr);
    AdManager* first = AdManager::Instance();
    EXPECT_TRUE(te->tree().kept(&first->node()));
    te.seconds(0.9);
    EXPECT_NE(ui("AppInitBg"), nullptr) << "about a second before it fades";
    te.seconds(1.0);
    EXPECT_EQ(ui("AppInitBg"), nullptr) << "faded out and destroyed";

    load("EndingScene");
    load("TitleScene");
    te.frames(2);
    EXPECT_EQ(ui("AppInitBg"), nullptr) << "once per run";
    EXPECT_EQ(AdManager::Instance(), first);
    EXPECT_EQ(te->tree().find_objects_of_type<AdManager>().size(), 1u);
}

TEST_F(FrameScenes, TheTitleHoldsItsAdTriggersWhoseOptInWindowIsTheNamedResource) {
    load("TitleScene");
    auto* title = te->tree().find("Title")->get_component<Title>();
    AdManager* ads = AdManager::Instance();
    EXPECT_EQ(title->admanager.get(), ads);
    EXPECT_EQ(ads->OptinWindow, "OptinTutorial");
    // Builds the window from the resource named in OptinWindow, hangs it under "UI" and fills both
    // OptinWindowObj and optintutorial.
    ads->OptinWindowShow();
    engine::Node* window = ads->OptinWindowObj.get();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->parent(), te->tree().find("UI"));
    EXPECT_NE(ads->optintutorial.get(), nullptr);
}

// The splash belongs to the title: leaving before it fades takes it away,
// and the removal finds nothing left to fade.
TEST_F(FrameScenes, LeavingTheTitleBeforeTheSplashFadesLeavesNothingToFade) {
    load("TitleScene");
    te.seconds(0.3);
    engine::LogCapture log;
    load("EndingScene");
    te.seconds(2);
    // The timed removal still runs after the scene has changed. It finds no splash and logs a
    // message below error level.
    EXPECT_TRUE(log.contains("スプラッシュはすでにありません"));
    EXPECT_EQ(log.count_at_least(engine::LogLevel::Error), 0u);
}

TEST_F(FrameScenes, TheStartButtonStartsOneThreeSecondTransition) {
    load("TitleScene");
    te.seconds(2);
    auto* title = te->tree().find("Title")->get_component<Title>();
    auto* start = ui("StartBtn")->get_component<engine::Button>();
    start->click();
    EXPECT_FALSE(start->is_interactable());
    EXPECT_EQ(ui("StartBtn/label")->get_component<engine::Text>()->text, "正在进入…") << "it says it is under way";
    // Two direct calls follow the click in the same frame and must not start changes of their own.
    // The title is still active at 2.9 s, "Game" at 3.2 s, and loads names "Game" once even 3 s
    // later.
    title->GameStart();
    title->LoadGame();
    te.seconds(2.9);
    EXPECT_EQ(active(), "TitleScene");
    te.seconds(0.3);
    EXPECT_EQ(active(), "Game");
    te.seconds(3);
    EXPECT_EQ(std::count(loads.begin(), loads.end(), "Game"), 1);
}

TEST_F(FrameScenes, TheEndingFadesSlidesAndFadesInToItsButtons) {
    load("EndingScene");
    auto* end = te->tree().find("End")->get_component<End>();
    ASSERT_NE(end, nullptr);
    EXPECT_TRUE(ui("BlackBg")->active_self());
    EXPECT_FALSE(ui("TitleBtnObj")->active_self());
    // What fades in later shows nothing before: no part of it is drawn on
    // its own (the fade sets the alpha of the object's own picture).
    for (const char* faded : {"Air", "thk", "Airline"}) {
        engine::Node* n = ui(faded);
        ASSERT_NE(n, nullptr) << faded;
        // A std::function, because the lambda calls itself for the children and needs a name it
        // can capture.
        std::function<void(engine::Node*)> clear = [&](engine::Node* at) {
            for (engine::Graphic* g : at->get_components<engine::Graphic>())
                EXPECT_EQ(g->alpha(), 0.f) << faded << "/" << at->name();
            for (engine::Node* child : at->children()) clear(child);
        };
        clear(n);
    }
    engine::LogCapture log;
    // The ending runs in stages: 102 frames remove the black cover, 3.1 s bring Bg to its target
    // height and put a myFade on four objects, and 102 more frames show the buttons and the review
    // window.
    te.frames(102);
    EXPECT_TRUE(log.contains("fadeout"));
    EXPECT_FALSE(ui("BlackBg")->active_self());
    te.seconds(3.1);
    EXPECT_FLOAT_EQ(ui("Bg")->rect().anchored_position.y, End::BgTargetY);
    for (const char* faded : {"Air", "thk", "Airline", "TitleBtnObj"})
        EXPECT_NE(ui(faded)->get_component<myFade>(), nullptr) << faded;
    EXPECT_FALSE(ui("ReviewBtnObj")->active_self());
    te.frames(102);
    for (const char* shown : {"TitleBtnObj", "ReviewBtnObj", "ReviewWindow"})
        EXPECT_TRUE(ui(shown)->active_self()) << shown;

    // The opener is shared by the whole process, so older requests are dropped before the click is
    // checked for exactly one address.
    engine::platform::UrlOpener::instance().clear();
    end->ReviewBtn->click();
    EXPECT_EQ(engine::platform::UrlOpener::instance().requests(),
              std::vector<std::string>{MainController::ANDROID_STORE_URL});
    end->LineBtn->click();
    EXPECT_TRUE(ui("LineWindowObj")->active_self());

    // Both buttons are locked by the click itself, so a second press cannot act in the time before
    // the title loads.
    end->TitleBtn->click();
    EXPECT_FALSE(end->TitleBtn->is_interactable());
    EXPECT_FALSE(end->ReviewBtn->is_interactable());
    te.seconds(1.2);
    EXPECT_EQ(active(), "TitleScene");
}

}  // namespace
