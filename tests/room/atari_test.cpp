// The hit areas: which window a tap opens or closes, the items they take,
// the restaurant's first-visit interstitial and the filling of the bath.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/engine.h"
#include "game/flow/main_controller.h"
#include "game/flow/my_fade.h"
#include "game/flow/preference_keys.h"
#include "game/promo/wait_adview.h"
#include "room/pickups/a_airplane_toys_atari.h"
#include "room/pickups/a_parasol_box_atari.h"
#include "room/pickups/b_desk_atari.h"
#include "room/pickups/c_bag_atari.h"
#include "room/pickups/c_body_2_atari.h"
#include "room/pickups/c_body_atari.h"
#include "room/pickups/c_case_atari.h"
#include "room/pickups/c_fish_born_box1_atari.h"
#include "room/pickups/c_in_sea_1_atari.h"
#include "room/pickups/c_table_atari.h"
#include "room/pickups/d_entrance_input_box_atari.h"
#include "room/pickups/d_shell_input_box_atari.h"
#include "room/pickups/d_store_atari.h"
#include "room/pickups/g_reheater_atari.h"
#include "tests/game/flow_test_ads.h"
#include "tests/room/room_fixture.h"

namespace {

using room_test::Room;
using Stack = std::vector<std::string>;

// Every window a hit area opens lies in one wall's container, the one in
// view, so the window stack accepts each push and keeps its names in LIFO.
class AtariTest : public ::testing::Test {
public:
    // All windows go into wall C's container, also those whose names belong to walls A, B, D and
    // G, because currentScreen is set to "C". A test that expects a new window needs its name in
    // this list first.
    AtariTest() {
        room.upwin->Show = room.node("Show");
        room.upwin->currentScreen = "C";
        for (const char* w : {"w_a_airplane_toys_input_box", "w_a_parasol_box_inputbox", "w_b_desk_input_box",
                              "w_c_bag_input_box", "w_c_case_input_box", "w_d_entrance_input_box",
                              "w_d_shell_input_box", "w_c_fish_born_box1", "w_c_fish_born_input_box", "w_c_body",
                              "w_c_body_2", "w_c_case", "w_c_sea", "w_c_in_sea_1", "w_c_in_sea_2", "w_d_store",
                              "w_g_reheater_input_box", "w_g_bathtub"})
            room.window('C', w);
    }

    // A hit area of type T on an object with a button, started.
    template <class T>
    T* area(const std::string& name, bool injected = true) {
        engine::Node* n = room.node(name);
        // The node stays inactive while it is assembled, so the injection, the Button and the
        // Image are in place before activation and the frames that follow. Activating earlier
        // could start T without them.
        n->set_active(false);
        T* t = n->add_component<T>();
        // With injected = false the component keeps its unset references.
        // WithoutTheWindowStackATapChangesNothing relies on this.
        if (injected) room.inject(*t);
        n->add_component<engine::Button>();
        n->add_component<engine::Image>();
        n->set_active(true);
        room.frames();
        return t;
    }
    static void tap(engine::Component& area) { Room::tap(&area.node()); }
    // A reference to the stack's own list of names, not a copy: clear() empties it directly,
    // without popping windows one by one.
    Stack& stack() { return room.upwin->LIFO; }
    // Writes the focus straight into the item bar's field, as if the icon had been chosen; nullptr
    // means that nothing is selected.
    void select(engine::Node* icon) { room.items->ItemFocusObj = icon; }

    Room room{"atari"};
};

// One row of the table below. The component type is a template argument and cannot be stored as
// data, so make wraps the call that builds it. The area string serves as the trace label.
struct PushCase {
    const char* area;
    std::function<engine::Component*(AtariTest&)> make;
    const char* window;
};

// Nothing is selected here, so areas that choose between windows take their default: the table
// gives w_c_fish_born_box1, the body w_c_case and the sea w_c_in_sea_1. Each area's node is named
// "a", so the window cannot come from the node's name.
TEST_F(AtariTest, ATapOpensTheWindowOfItsArea) {
    const std::vector<PushCase> cases = {
        {"a_airplane_toys_atari", [](AtariTest& t) { return t.area<a_airplane_toys_atari>("a"); },
         "w_a_airplane_toys_input_box"},
        {"a_parasol_box_atari", [](AtariTest& t) { return t.area<a_parasol_box_atari>("a"); },
         "w_a_parasol_box_inputbox"},
        {"b_desk_atari", [](AtariTest& t) { return t.area<b_desk_atari>("a"); }, "w_b_desk_input_box"},
        {"c_bag_atari", [](AtariTest& t) { return t.area<c_bag_atari>("a"); }, "w_c_bag_input_box"},
        {"c_case_atari", [](AtariTest& t) { return t.area<c_case_atari>("a"); }, "w_c_case_input_box"},
        {"d_entrance_input_box_atari", [](AtariTest& t) { return t.area<d_entrance_input_box_atari>("a"); },
         "w_d_entrance_input_box"},
        {"d_shell_input_box_atari", [](AtariTest& t) { return t.area<d_shell_input_box_atari>("a"); },
         "w_d_shell_input_box"},
        {"c_table_atari", [](AtariTest& t) { return t.area<c_table_atari>("a"); }, "w_c_fish_born_box1"},
        {"c_body_atari", [](AtariTest& t) { return t.area<c_body_atari>("a"); }, "w_c_case"},
        {"c_in_sea_1_atari", [](AtariTest& t) { return t.area<c_in_sea_1_atari>("a"); }, "w_c_in_sea_1"},
        {"d_store_atari", [](AtariTest& t) { return t.area<d_store_atari>("a"); }, "w_d_store"},
    };
    for (const PushCase& c : cases) {
        SCOPED_TRACE(c.area);
        // The check compares the whole stack, so a name left over from the previous row would fail
        // the next one.
        stack().clear();
        tap(*c.make(*this));
        EXPECT_EQ(stack(), Stack{c.window});
    }
}

TEST_F(AtariTest, TheSunglassesViewClosesOnATap) {
    room.upwin->push("w_c_body_2");
    // Without this check a refused push would leave the stack empty, and the last expectation
    // would hold although the tap had closed nothing.
    ASSERT_EQ(stack(), Stack{"w_c_body_2"});
    tap(*area<c_body_2_atari>("c_body_2_atari"));
    EXPECT_TRUE(stack().empty());
}

// Three kinds of area are built without injection: one that opens a window, one that closes a
// window and one that chooses between two. Each tap must return normally and leave the stack
// empty.
TEST_F(AtariTest, WithoutTheWindowStackATapChangesNothing) {
    tap(*area<a_parasol_box_atari>("a_parasol_box_atari", false));
    tap(*area<c_body_2_atari>("c_body_2_atari", false));
    tap(*area<c_table_atari>("c_table_atari", false));
    EXPECT_TRUE(stack().empty());
}

// Sets isDentiUsed by hand to test the table's choice alone; TheFishBoneBoxTakesOnlyTheParts
// reaches the same flag through the box. The capture covers both taps, and the two different log
// texts tell which branch ran.
TEST_F(AtariTest, TheTableOpensTheCodeEntryOnceThePartsAreIn) {
    auto* table = area<c_table_atari>("c_table_atari");
    engine::LogCapture log;
    tap(*table);
    EXPECT_TRUE(log.contains("Check == False"));
    EXPECT_EQ(stack(), Stack{"w_c_fish_born_box1"});

    stack().clear();
    table->isDentiUsed = true;
    tap(*table);
    EXPECT_TRUE(log.contains("Check == True"));
    EXPECT_EQ(stack(), Stack{"w_c_fish_born_input_box"});
}

// Follows the parts from the slot into the box. The tap itself must take the item, set the table's
// flag, show denti_use, write both rows and disable the area; the change of window comes later.
// The rows start at "AVAILABLE" and "box1" and must end at "USED" and "box2".
TEST_F(AtariTest, TheFishBoneBoxTakesOnlyTheParts) {
    room.row("item_fishbone_parts", "AVAILABLE", "USED");
    room.row("c_table", "box1", "box2");
    auto* table = area<c_table_atari>("c_table_atari");
    engine::Node* denti = room.node("denti_use");
    denti->set_active(false);
    // The box's own window is open at the start, so the later stack with nothing but the code
    // entry proves that this window was closed and not merely covered.
    room.upwin->push("w_c_fish_born_box1");
    auto* box = area<c_fish_born_box1_atari>("c_fish_born_box1_atari");
    box->denti_use = denti;
    box->c_table_atari = &table->node();

    // Nothing selected, or another item: no change at all.
    tap(*box);
    select(room.carry("item_cork", 0));
    tap(*box);
    // One second is longer than the delay measured further down, so a window change wrongly
    // started by either tap would have shown by now.
    room.seconds(1);
    EXPECT_EQ(stack(), Stack{"w_c_fish_born_box1"});
    EXPECT_EQ(room.stat("item_fishbone_parts"), "AVAILABLE");
    EXPECT_FALSE(table->isDentiUsed);
    EXPECT_FALSE(denti->active_self());

    // Held weakly because the item is destroyed during the test; the reference then turns false,
    // where a raw pointer would dangle.
    engine::Weak<engine::Node> parts(room.carry("item_fishbone_parts", 1));
    select(parts.get());
    tap(*box);
    EXPECT_EQ(room.slots[1]->find_child("item_fishbone_parts"), nullptr);
    EXPECT_TRUE(table->isDentiUsed);
    EXPECT_TRUE(denti->active_self());
    EXPECT_EQ(room.stat("item_fishbone_parts"), "USED");
    EXPECT_EQ(room.stat("c_table"), "box2");
    // Both components are switched off but stay on the node, so get_component still finds them.
    EXPECT_FALSE(box->get_component<engine::Button>()->enabled());
    EXPECT_FALSE(box->get_component<engine::Image>()->enabled());

    // The old window must still be open after 0.75 s and be replaced 0.1 s later, which places the
    // change between about 0.75 and 0.85 s after the tap. Changing the delay means moving both
    // waits.
    room.seconds(0.75);
    EXPECT_EQ(stack(), Stack{"w_c_fish_born_box1"});
    room.seconds(0.1);
    EXPECT_EQ(stack(), Stack{"w_c_fish_born_input_box"});
    EXPECT_FALSE(parts);

    // The area takes no more taps; the table now opens the code entry.
    stack().clear();
    // The stack was emptied by hand, so any window that this tap opened, at once or within the
    // next second, would show.
    tap(*box);
    room.seconds(1);
    EXPECT_TRUE(stack().empty());
    tap(*table);
    EXPECT_EQ(stack(), Stack{"w_c_fish_born_input_box"});
}

// Three taps: without an item the first view opens, with the goggles the second one, and
// afterwards the second view again without any item. Unlike the fish bone box, the sea changes its
// window at once, with no delay to wait for.
TEST_F(AtariTest, TheSeaUsesTheGogglesOnceAndThenAlwaysShowsTheSeaFloor) {
    room.row("item_goggles", "AVAILABLE", "USED");
    room.row("c_sea", "in_sea_1", "in_sea_2");
    auto* sea = area<c_in_sea_1_atari>("c_in_sea_1_atari");

    tap(*sea);
    EXPECT_EQ(stack(), Stack{"w_c_in_sea_1"});

    stack().clear();
    engine::Weak<engine::Node> goggles(room.carry("item_goggles", 2));
    select(goggles.get());
    tap(*sea);
    EXPECT_EQ(stack(), Stack{"w_c_in_sea_2"});
    EXPECT_TRUE(sea->isGoogleUsed);
    EXPECT_EQ(room.stat("item_goggles"), "USED");
    EXPECT_EQ(room.stat("c_sea"), "in_sea_2");
    EXPECT_EQ(room.slots[2]->find_child("item_goggles"), nullptr);

    room.frames();
    stack().clear();
    // With nothing selected, the second view must come from what the first use left behind and not
    // from the item in hand.
    select(nullptr);
    tap(*sea);
    EXPECT_EQ(stack(), Stack{"w_c_in_sea_2"});
}

TEST_F(AtariTest, LookingAtTheBodyThroughTheSunglassesSpendsThemOnce) {
    room.row("item_sungrass", "AVAILABLE", "USED");
    // A second open step would be closed by a second write.
    room.database->execute(
        "INSERT INTO ProgressDataSource (object_name, clear_stat, is_hint, isclear, hint_no) "
        "VALUES ('item_sungrass', 'USED', 9, 9, 1)");
    auto* body = area<c_body_atari>("c_body_atari");
    engine::Node* glasses = room.carry("item_sungrass", 0);

    // The glasses are selected for both taps and open the same window twice, but the state may be
    // written just once. Of the two open steps the first write closes one; a second write would
    // close the other, and openSteps would give 0 instead of 1.
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        stack().clear();
        select(glasses);
        tap(*body);
        EXPECT_EQ(stack(), Stack{"w_c_body_2"});
    }
    EXPECT_EQ(room.stat("item_sungrass"), "USED");
    EXPECT_EQ(room.openSteps("item_sungrass"), 1);
    // The same node must still lie in slot 0: the glasses are marked "USED" but not taken away,
    // unlike the goggles and the fish bone parts.
    EXPECT_EQ(room.slots[0]->find_child("item_sungrass"), glasses);

    stack().clear();
    select(room.carry("item_cork", 1));
    tap(*body);
    EXPECT_EQ(stack(), Stack{"w_c_case"});
}

// The restaurant's first-visit interstitial, with a recording ad back-end.
class StoreAdTest : public AtariTest {
public:
    // The wait view starts inactive below UI, so an active waitView after a tap shows that the ad
    // path was taken. The recording back-end is held by reference, which lets a test change
    // videoReady between two taps.
    StoreAdTest() : ads(flow_test::installRecordingAds()) {
        engine::Node* ui = room.tree().find("UI");
        waitView = room.node("WaitAdview", ui);
        waitView->set_active(false);
        waitView->add_component<WaitAdview>();
    }
    // APPLY_CHECK is static and outlives the fixture; left true, it would suppress the
    // interstitial in later tests of the same process.
    ~StoreAdTest() override { MainController::APPLY_CHECK = false; }

    WaitAdview* wait() { return waitView->get_component<WaitAdview>(); }
    // Counts lines whose whole text is equal, each comparison adding 0 or 1. A contains() check
    // could not tell one showing from two.
    int count(const engine::LogCapture& log, const std::string& text) {
        int n = 0;
        for (auto& line : log.lines()) n += line.text == text;
        return n;
    }

    flow_test::RecordingAds& ads;
    engine::Node* waitView = nullptr;
};

// Covers two ways past the ad: first ADS_RESTRANT is not written, then it is 1 but APPLY_CHECK is
// set. RESTRANADS must not exist after either, so the first visit is still to come.
TEST_F(StoreAdTest, TriggerOffOrApplyCheckOpensTheRestaurantWithoutAnAd) {
    tap(*area<d_store_atari>("d_store_atari"));
    EXPECT_EQ(stack(), Stack{"w_d_store"});
    EXPECT_FALSE(PreferenceKeys::RESTRANADS.exists());

    stack().clear();
    PreferenceKeys::ADS_RESTRANT.write(1);
    MainController::APPLY_CHECK = true;
    // A new area is built after the settings have changed, so the test holds whether they are read
    // at the start or at the tap.
    tap(*area<d_store_atari>("d_store_atari"));
    EXPECT_EQ(stack(), Stack{"w_d_store"});
    EXPECT_FALSE(waitView->active_self());
    EXPECT_FALSE(PreferenceKeys::RESTRANADS.exists());
}

TEST_F(StoreAdTest, WithNoVideoReadyTheWindowOpensAndTheNextTapTriesAgain) {
    PreferenceKeys::ADS_RESTRANT.write(1);
    ads.videoReady = false;
    auto* store = area<d_store_atari>("d_store_atari");
    engine::LogCapture log;
    tap(*store);
    EXPECT_EQ(stack(), Stack{"w_d_store"});
    EXPECT_FALSE(waitView->active_self());
    EXPECT_FALSE(PreferenceKeys::RESTRANADS.exists());

    stack().clear();
    // The same component is tapped again with a video now ready. The failed try must not have used
    // up the visit, so this tap shows the wait view and stores the flag, while the message for no
    // stock stays at one.
    ads.videoReady = true;
    tap(*store);
    EXPECT_EQ(stack(), Stack{"w_d_store"});
    EXPECT_EQ(count(log, "インタースティシャル動画在庫なし"), 1);
    EXPECT_TRUE(waitView->active_self());
    EXPECT_TRUE(wait()->isadtime);
    EXPECT_EQ(PreferenceKeys::RESTRANADS.read(), 1);
}

TEST_F(StoreAdTest, TheInterstitialIsShownOnceAnInstallation) {
    PreferenceKeys::ADS_RESTRANT.write(1);
    auto* store = area<d_store_atari>("d_store_atari");
    engine::LogCapture log;
    tap(*store);
    EXPECT_EQ(count(log, "レストラん初回なのでインステ出します"), 1);
    EXPECT_EQ(PreferenceKeys::RESTRANADS.read(), 1);

    stack().clear();
    tap(*store);
    EXPECT_EQ(stack(), Stack{"w_d_store"});
    // A later start of the scene reads the stored flag.
    stack().clear();
    tap(*area<d_store_atari>("d_store_atari"));
    EXPECT_EQ(stack(), Stack{"w_d_store"});
    EXPECT_EQ(count(log, "レストラん初回なのでインステ出します"), 1);
    // The three taps each pass the trigger check and log it, yet the first-visit line appears
    // once. So the stored flag, and not the trigger, holds back the second and third ad.
    EXPECT_EQ(count(log, "ads_restrant === 1"), 3);
}

TEST_F(StoreAdTest, WithoutTheWaitViewTheRestaurantStillOpensAndTheVisitIsNotUsedUp) {
    PreferenceKeys::ADS_RESTRANT.write(1);
    // Destroyed before the area is built, so the area never has a wait view to find. From here on
    // waitView dangles and wait() must not be called.
    room.tree().destroy_immediate(waitView);
    engine::LogCapture log;
    tap(*area<d_store_atari>("d_store_atari"));
    EXPECT_EQ(stack(), Stack{"w_d_store"});
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "WaitAdview"));
    EXPECT_FALSE(PreferenceKeys::RESTRANADS.exists());
}

// The reheater's fill button, with the scene's fader and the bath views.
class ReheaterTest : public AtariTest {
public:
    ReheaterTest() {
        room.row("g_bathtub", "g_bathtub_1", "g_bathtub_2");
        engine::Node* g = room.node("G", room.screen);
        bathOnWall = room.node("bathtub_obj", g);
        room.screens->settings.push_back({g, "G", ""});
        // Looks up the window that the AtariTest constructor made; the empty and the filled bath
        // are siblings in the same container, ready to exchange names.
        emptyBath = room.tree().find("UI/UpWindow/Hiddens/WinC/w_g_bathtub");
        filledBath = room.window('C', "w_g_bathtub_2");
        fadeNode = room.node("Fade");
        // The fader waits clear, as the scene's does.
        fadeNode->add_component<engine::Image>()->color = {0, 0, 0, 0};
        fader = fadeNode->add_component<myFade>();
        fadeNode->set_active(false);
        room.upwin->push("w_g_reheater_input_box");
    }
    // Builds the button like area() but fills in w_open and Delobjctes before activation. With
    // withFade = false just the fader's binding is left out; the room's other injections are still
    // made.
    g_reheater_atari* reheater(bool withFade = true) {
        engine::Node* n = room.node("g_reheater_atari");
        n->set_active(false);
        auto* r = n->add_component<g_reheater_atari>();
        room.inject(*r);
        if (withFade) {
            engine::Injector fade;
            fade.bind("MyFade", engine::Value(static_cast<engine::Component*>(fader)));
            fade.inject(*r);
        }
        n->add_component<engine::Button>();
        r->w_open = filledBath;
        r->Delobjctes.emplace_back(emptyBath.get());
        n->set_active(true);
        room.frames();
        return r;
    }
    // Gives a destroyed node a readable marker, so one comparison can check both that a node is
    // gone and what it is called.
    std::string nameOf(const engine::Weak<engine::Node>& n) { return n ? n->name() : "(destroyed)"; }

    engine::Weak<engine::Node> bathOnWall;
    engine::Weak<engine::Node> emptyBath;
    engine::Weak<engine::Node> filledBath;
    engine::Node* fadeNode = nullptr;
    myFade* fader = nullptr;
};

TEST_F(ReheaterTest, TheBathFillsBehindTheFaderAndTheBathWindowShowsItFilled) {
    auto* r = reheater();
    tap(*r);
    EXPECT_EQ(room.stat("g_bathtub"), "g_bathtub_2");
    // The bath window replaces the reheater's at the tap itself, before the fade begins; the row
    // is written by then too.
    EXPECT_EQ(stack(), Stack{"w_g_bathtub"});
    EXPECT_TRUE(fadeNode->active_self());
    EXPECT_FALSE(fader->isFadeIn);

    // The fade starts half a second later, also with the game paused.
    engine::Engine::current().time().set_time_scale(0);
    // Still waiting after 0.45 s and fading after 0.55 s brackets the half-second delay. The time
    // scale is 0 meanwhile, so a timer on scaled time would never run out.
    room.seconds(0.45);
    EXPECT_FALSE(fader->isFadeIn);
    room.seconds(0.1);
    EXPECT_TRUE(fader->isFadeIn);
    // The 17 frames named below follow from this step: 1 / 0.06 is about 16.7. A slower fade would
    // need more than the 20 frames run there.
    EXPECT_FLOAT_EQ(fader->speed, 0.06f);
    EXPECT_EQ(nameOf(emptyBath), "w_g_bathtub");
    engine::Engine::current().time().set_time_scale(1);

    // Covered after about 17 frames: the views change names, the empty bath
    // and the wall's overlay go, and the bath window opens again.
    room.frames(20);
    EXPECT_EQ(nameOf(emptyBath), "(destroyed)");
    EXPECT_EQ(nameOf(bathOnWall), "(destroyed)");
    // The filled bath now carries the name that the empty one had, so opening "w_g_bathtub" by
    // name leads to the filled view.
    EXPECT_EQ(nameOf(filledBath), "w_g_bathtub");
    EXPECT_EQ(stack(), Stack{"w_g_bathtub"});
    EXPECT_TRUE(fader->isFadeOut);

    room.frames(20);
    EXPECT_FALSE(fadeNode->active_self());
    EXPECT_FALSE(fader->isFadeIn);
    EXPECT_FALSE(fader->isFadeOut);
}

TEST_F(ReheaterTest, NothingHappensUnlessTheBathIsEmpty) {
    room.database->execute("UPDATE ObjectDataSource SET stat = 'g_bathtub_2' WHERE name = 'g_bathtub'");
    tap(*reheater());
    // Long enough to pass the half-second delay, so a fade started by mistake would have switched
    // the fader's node on.
    room.seconds(2);
    EXPECT_EQ(stack(), Stack{"w_g_reheater_input_box"});
    EXPECT_FALSE(fadeNode->active_self());
    EXPECT_EQ(nameOf(emptyBath), "w_g_bathtub");
}

// The state and the window change do not depend on the fader, but the swap does: without it both
// the empty bath and the overlay on the wall keep their names and stay alive.
TEST_F(ReheaterTest, WithoutTheFaderTheBathWindowOpensWithoutTheViewSwap) {
    tap(*reheater(false));
    room.seconds(2);
    EXPECT_EQ(room.stat("g_bathtub"), "g_bathtub_2");
    EXPECT_EQ(stack(), Stack{"w_g_bathtub"});
    EXPECT_EQ(nameOf(emptyBath), "w_g_bathtub");
    EXPECT_EQ(nameOf(bathOnWall), "bathtub_obj");
}

}  // namespace
