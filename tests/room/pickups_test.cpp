// The pickups: what each lists to vanish with its item, and the second
// scale part, which uses the carried wood box up.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/reflect/type_registry.h"
#include "room/bases/get_item_common.h"
#include "room/pickups/get_item_blind_key.h"
#include "room/pickups/get_item_bottle.h"
#include "room/pickups/get_item_cloth.h"
#include "room/pickups/get_item_cork.h"
#include "room/pickups/get_item_fish_bait.h"
#include "room/pickups/get_item_goggles.h"
#include "room/pickups/get_item_note_pc.h"
#include "room/pickups/get_item_scale_parts_2.h"
#include "room/pickups/get_item_screwdriver.h"
#include "room/pickups/get_item_sungrass_case.h"
#include "room/pickups/get_item_telescope.h"
#include "room/pickups/get_item_wood_box.h"
#include "tests/room/room_fixture.h"

namespace {

using room_test::Room;

// The names in the pickup's list, read by name as the tap dispatch reads it.
std::vector<std::string> deleteList(engine::Component& pickup) {
    std::vector<std::string> names;
    engine::Value list = engine::TypeRegistry::instance().get_property(pickup, "DeleteObjects");
    // An entry that is null or not a node is kept as an empty name, not skipped, so a lost target
    // shows up as a difference in the comparisons below.
    for (const engine::Value& v : list.as_list())
        names.push_back(v.is_node() && v.as_node() ? v.as_node()->name() : "");
    return names;
}

// A room whose wall list holds walls A, B and C in that order, each with
// the world copies of the items drawn on it.
class PickupsTest : public ::testing::Test {
public:
    // The cork is drawn on A and the other copies on B, so a pickup that looked at the wrong wall
    // would come back without its copy. C stays empty to serve as a wall that exists but has
    // nothing to find.
    PickupsTest() {
        wall("A", {"item_cork_obj"});
        wall("B", {"item_bottle_obj", "item_goggles_obj", "item_screwdriver_obj"});
        wall("C", {});
    }
    void wall(const std::string& name, const std::vector<std::string>& copies) {
        engine::Node* w = room.node(name, room.screen);
        for (auto& c : copies) room.node(c, w);
        // The push order fixes the indexes: A is 0, B is 1, C is 2. The name is stored beside the
        // node, so a test can rename an entry without touching the node in the tree.
        room.screens->settings.push_back({w, name, ""});
    }
    // Builds a new window under wall A's container and a new injected pickup on every call, even
    // for an item built before. A test that has changed the wall list therefore gets a pickup that
    // has never met the old one.
    template <class Pickup>
    Pickup* pickup(const std::string& item) {
        auto* p = room.behaviour<Pickup>(item, room.window('A', "w_" + item));
        // One frame passes after activation, so the list is read from a pickup that has been
        // through its start-up.
        room.frames();
        return p;
    }

    // gtest makes a new fixture for each test, so wall edits, rows and carried items do not leak
    // from one test to the next.
    Room room{"pickups"};
};

struct ListCase {
    const char* item;
    // A function, not a finished pickup, so the object is built when the loop reaches its case and
    // inside that case's trace.
    std::function<engine::Component*(PickupsTest&)> make;
    // Compared as a whole vector, so order and length count: for the bottle, item_bottle_obj
    // before item_bottle would fail.
    std::vector<std::string> expected;
};

TEST_F(PickupsTest, EachPickupListsItsOwnObjectFirstThenTheCopyDrawnOnItsWall) {
    const std::vector<ListCase> cases = {
        {"item_blind_key",
         [](PickupsTest& t) { return t.pickup<get_item_blind_key>("item_blind_key"); },
         {"item_blind_key"}},
        {"item_cloth", [](PickupsTest& t) { return t.pickup<get_item_cloth>("item_cloth"); }, {"item_cloth"}},
        {"item_fish_bait",
         [](PickupsTest& t) { return t.pickup<get_item_fish_bait>("item_fish_bait"); },
         {"item_fish_bait"}},
        {"item_note_pc", [](PickupsTest& t) { return t.pickup<get_item_note_pc>("item_note_pc"); }, {"item_note_pc"}},
        {"item_sungrass_case",
         [](PickupsTest& t) { return t.pickup<get_item_sungrass_case>("item_sungrass_case"); },
         {"item_sungrass_case"}},
        {"item_telescope",
         [](PickupsTest& t) { return t.pickup<get_item_telescope>("item_telescope"); },
         {"item_telescope"}},
        {"item_wood_box",
         [](PickupsTest& t) { return t.pickup<get_item_wood_box>("item_wood_box"); },
         {"item_wood_box"}},
        {"item_bottle",
         [](PickupsTest& t) { return t.pickup<get_item_bottle>("item_bottle"); },
         {"item_bottle", "item_bottle_obj"}},
        {"item_screwdriver",
         [](PickupsTest& t) { return t.pickup<get_item_screwdriver>("item_screwdriver"); },
         {"item_screwdriver", "item_screwdriver_obj"}},
        {"item_cork",
         [](PickupsTest& t) { return t.pickup<get_item_cork>("item_cork"); },
         {"item_cork", "item_cork_obj"}},
        {"item_goggles",
         [](PickupsTest& t) { return t.pickup<get_item_goggles>("item_goggles"); },
         {"item_goggles", "item_goggles_obj"}},
        {"item_scale_parts_2",
         [](PickupsTest& t) { return t.pickup<get_item_scale_parts_2>("item_scale_parts_2"); },
         {"item_scale_parts_2"}},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.item);
        engine::Component* p = c.make(*this);
        EXPECT_EQ(deleteList(*p), c.expected);
        // Only the common pickup and its subclass are found as one (the
        // fish-bone parts read the common pickup on their own object).
        const bool common = std::string(c.item) == "item_scale_parts_2";
        EXPECT_EQ(p->node().get_component<get_item_common>() != nullptr, common);
        EXPECT_EQ(engine::TypeRegistry::instance().has_method(*p, "OptionalTask"), common);
    }
}

TEST_F(PickupsTest, AMissingWallOrControllerLeavesTheOwnObjectOnly) {
    // The bottle and the screwdriver look wall B up by name, the cork and
    // the goggles take the first and second entries of the list.
    room.screens->settings.erase(room.screens->settings.begin(), room.screens->settings.begin() + 2);
    // The single entry left is at index 0. The bottle's search by name now succeeds but finds no
    // copy under the node, the cork's index 0 gives the same bare wall, and the goggles' index 1
    // is past the end.
    room.screens->settings.front().name = "B";  // wall C, under B's name, has no bottle
    EXPECT_EQ(deleteList(*pickup<get_item_bottle>("item_bottle")), std::vector<std::string>{"item_bottle"});
    EXPECT_EQ(deleteList(*pickup<get_item_cork>("item_cork")), std::vector<std::string>{"item_cork"});
    // A list shorter than the index is no entry, not a fault.
    EXPECT_EQ(deleteList(*pickup<get_item_goggles>("item_goggles")), std::vector<std::string>{"item_goggles"});

    // With no entries left, index 0 and the search for B both come up empty, where before they
    // still reached a wall.
    room.screens->settings.clear();
    EXPECT_EQ(deleteList(*pickup<get_item_cork>("item_cork")), std::vector<std::string>{"item_cork"});
    EXPECT_EQ(deleteList(*pickup<get_item_screwdriver>("item_screwdriver")),
              std::vector<std::string>{"item_screwdriver"});
}

TEST_F(PickupsTest, TakingTheBottleRemovesThePickupAndTheBottleOnWallBInOneStep) {
    auto* bottle = pickup<get_item_bottle>("item_bottle");
    // Weak handles turn false once their node is destroyed, so they can be tested after the
    // removal, when a plain pointer would dangle.
    engine::Weak<engine::Node> own(&bottle->node());
    engine::Weak<engine::Node> copy(room.tree().find("Screen/B/item_bottle_obj"));
    // Without this check a wrong path would give an empty handle, and the later test that the copy
    // is gone would pass for nothing.
    ASSERT_TRUE(copy);
    // The icon starts in the store, outside the slots, so finding the item's name in slot 0 at the
    // end shows that the slot was filled by the taking.
    room.icon("item_bottle");
    room.items->ItemGet(&bottle->node(), bottle->getDeleteObjects(), false);
    room.frames();
    EXPECT_FALSE(own);
    EXPECT_FALSE(copy);
    EXPECT_EQ(room.slots[0]->find_child("item_bottle") != nullptr, true);
}

TEST_F(PickupsTest, TheSecondScalePartUsesTheCarriedWoodBoxUpBeforeItIsTaken) {
    // The row also brings one open step whose target state is USED, so the count of open steps
    // starts at 1 and must reach 0.
    room.row("item_wood_box", "AVAILABLE", "USED");
    room.carry("item_cork", 0);
    // The box sits in slot 3 behind a cork in slot 0 and two empty slots, so using up whatever
    // comes first would take the cork and fail the last check.
    engine::Weak<engine::Node> box(room.carry("item_wood_box", 3));
    auto* part = pickup<get_item_scale_parts_2>("item_scale_parts_2");

    engine::LogCapture log;
    engine::TypeRegistry::instance().call(*part, "OptionalTask");
    EXPECT_TRUE(log.contains("OptionalTask"));
    // Checked before a frame runs: the slot must be free as soon as the call returns, while the
    // node itself is asked about after the frame, since destruction can be pending until then.
    EXPECT_EQ(room.slots[3]->find_child("item_wood_box"), nullptr);
    EXPECT_EQ(room.stat("item_wood_box"), "USED");
    EXPECT_EQ(room.openSteps("item_wood_box"), 0);
    room.frames();
    EXPECT_FALSE(box);
    EXPECT_NE(room.slots[0]->find_child("item_cork"), nullptr);
}

TEST_F(PickupsTest, WithoutTheWoodBoxTheOptionalTaskOnlyLogs) {
    // The row exists but no box is carried, so an unchanged state can be told apart from a missing
    // row.
    room.row("item_wood_box", "NOT_AVAILABLE", "USED");
    room.carry("item_cork", 0);
    auto* part = pickup<get_item_scale_parts_2>("item_scale_parts_2");

    engine::LogCapture log;
    engine::TypeRegistry::instance().call(*part, "OptionalTask");
    // Shows that the task really ran; otherwise the checks that nothing changed would also pass if
    // the call had done nothing.
    EXPECT_TRUE(log.contains("OptionalTask"));
    EXPECT_FALSE(log.contains(engine::LogLevel::Warning, "ItemUsed"));
    EXPECT_EQ(room.stat("item_wood_box"), "NOT_AVAILABLE");
    EXPECT_NE(room.slots[0]->find_child("item_cork"), nullptr);
}

}  // namespace
