/*
 * Instantiates the tutorial panel and checks its two-page strip through the three buttons. A click
 * starts a move that takes several frames, so the tests advance the engine and then compare the
 * strip's x position with the page constants. The buttons must be locked while the strip moves and
 * free again once it rests.
 */
#include <gtest/gtest.h>

#include "app/registration.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/button.h"
#include "game/flow/resources.h"
#include "game/ui/tutotial.h"
#include "tests/support/test_engine.h"

namespace {

// The template "Tutorial" as the game makes it, under "UI".
class TutorialStrip : public ::testing::Test {
protected:
    static void SetUpTestSuite() { app::register_all_types(); }

    TutorialStrip() {
        app::install_systems(*te);
        ui = te->tree().create_node("UI");
        panel = resources::Instantiate("Tutorial", ui);
        // A missing template leaves this null and SetUp then stops the test, since the ASSERT
        // macros return from the function and cannot be used in a constructor.
        tutorial = panel ? panel->get_component<Tutotial>() : nullptr;
    }
    void SetUp() override {
        ASSERT_NE(tutorial, nullptr);
        te.frames(1);
    }

    float stripX() { return tutorial->bgFrame->rect().anchored_position.x; }
    engine::Button* next() { return tutorial->nextbtn.get(); }
    engine::Button* prev() { return tutorial->prevbtn.get(); }
    engine::Button* close() { return tutorial->closebtn.get(); }
    // True only if all three buttons are in the given state. With a mix, both
    // allInteractable(true) and allInteractable(false) are false.
    bool allInteractable(bool on) {
        return next()->is_interactable() == on && prev()->is_interactable() == on && close()->is_interactable() == on;
    }

    testing_support::TestEngine te{"tutorial"};
    engine::Node* ui;
    engine::Node* panel;
    Tutotial* tutorial;
};

TEST_F(TutorialStrip, NextAndPreviousSlideThePagesWithTheButtonsLockedDuringEachMove) {
    EXPECT_FLOAT_EQ(stripX(), Tutotial::PageOneX);
    next()->click();
    EXPECT_TRUE(allInteractable(false));
    // Three frames end in the middle of the move; the five that follow are enough to finish it.
    te.frames(3);
    EXPECT_TRUE(allInteractable(false)) << "still moving";
    te.frames(5);
    EXPECT_FLOAT_EQ(stripX(), Tutotial::PageTwoX);
    EXPECT_TRUE(allInteractable(true));

    next()->click();
    te.frames(8);
    EXPECT_FLOAT_EQ(stripX(), Tutotial::PageTwoX) << "a second next stays on page two";

    prev()->click();
    te.frames(8);
    EXPECT_FLOAT_EQ(stripX(), Tutotial::PageOneX);
    EXPECT_TRUE(allInteractable(true));
}

TEST_F(TutorialStrip, TheIntroShowsPageOneOnlyAndTheBottleOpensOnPageTwo) {
    tutorial->Nextbtnhide();
    EXPECT_FALSE(next()->is_interactable());
    next()->click();
    te.frames(8);
    EXPECT_FLOAT_EQ(stripX(), Tutotial::PageOneX);

    tutorial->patarn2Show();
    te.frames(2);
    EXPECT_FLOAT_EQ(stripX(), Tutotial::PageTwoX);
    EXPECT_TRUE(allInteractable(true)) << "page one stays reachable by the previous button";
}

TEST_F(TutorialStrip, CloseRemovesThePanel) {
    close()->click();
    // The panel is looked up after a frame, which gives the removal time to take effect.
    te.frames(1);
    EXPECT_EQ(ui->find_child("Tutorial"), nullptr);
}

}  // namespace
