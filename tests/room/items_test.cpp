// The item behaviours on the close-ups: the restore of every item from its
// stored state, the combinations (bottle and cork, letter and iron plate),
// the sunglasses taken out of their case, the fish-bone parts' own button.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/reflect/type_registry.h"
#include "room/bases/get_item_common.h"
#include "room/items/item_airplane_key.h"
#include "room/items/item_blind_key.h"
#include "room/items/item_blue_key.h"
#include "room/items/item_bottle.h"
#include "room/items/item_cloth.h"
#include "room/items/item_cork.h"
#include "room/items/item_fish_bait.h"
#include "room/items/item_fishbone_parts.h"
#include "room/items/item_fishbone_parts_obj.h"
#include "room/items/item_goggles.h"
#include "room/items/item_green_key.h"
#include "room/items/item_iron_plate.h"
#include "room/items/item_iron_plate2.h"
#include "room/items/item_keycase.h"
#include "room/items/item_letter.h"
#include "room/items/item_matna_key.h"
#include "room/items/item_note_pc.h"
#include "room/items/item_red_key.h"
#include "room/items/item_reheater_memo.h"
#include "room/items/item_scale_parts_1.h"
#include "room/items/item_scale_parts_2.h"
#include "room/items/item_screwdriver.h"
#include "room/items/item_sungrass.h"
#include "room/items/item_sungrass_case.h"
#include "room/items/item_sungrass_open.h"
#include "room/items/item_telescope.h"
#include "room/items/item_wood_box.h"
#include "tests/room/room_fixture.h"

namespace {

using room_test::Room;
using Path = std::vector<std::string>;

// A room with the seven walls in the pager's list, in order, and a hidden
// store of close-ups.
class ItemRoom {
public:
    // The walls go in from A to G because place() finds a wall's entry by its letter: 'B' - 'A' is
    // 1, the second entry. Another order, or a gap, would make a path such as "@B" land on the
    // wrong wall.
    ItemRoom() {
        for (const char* wall : {"A", "B", "C", "D", "E", "F", "G"})
            room.screens->settings.push_back({room.node(wall, room.screen), wall, ""});
        // The store hangs below UpItem, and closeUp() puts the items' nodes in it.
        closeUps = room.node("Hiddens", room.node("UpItem"));
    }

    // The object at `path` below wall `wall`'s window container, made where
    // missing; a path that starts with "@" names a child of that wall's
    // screen object instead ("@B/item_bottle_obj").
    engine::Node* place(char wall, const Path& path) {
        // The path must hold at least one name, and the first name must not be empty, since its
        // first character is read to tell the two kinds of path apart.
        engine::Node* at = room.containers[wall];
        size_t first = 0;
        if (path.front().front() == '@') {
            at = room.screens->settings[static_cast<size_t>(path.front()[1] - 'A')].obj.get();
            first = 1;
        }
        // The walk starts after the "@B" element, which chose the starting node and names no
        // child. Nodes already there are entered, not made again, so two paths through the same
        // window share it. For item_blue_key this makes w_c_table, c_table_open inside it and
        // item_blue_key inside that, and the innermost node is returned as the copy.
        for (size_t i = first; i < path.size(); ++i) {
            engine::Node* next = at->find_child(path[i]);
            at = next ? next : room.node(path[i], at);
        }
        return at;
    }

    // Creates the behaviour T on a node named after its key in the store. Tests set up the rows
    // first, so that a behaviour finds its state there from the start.
    template <class T>
    T* closeUp(const std::string& key) {
        return room.behaviour<T>(key, closeUps);
    }

    // The state handed over as the walk hands it, by name.
    void handOver(engine::Component& item, const std::string& stat) {
        // Init is called by name through the type registry because the table-driven tests hold
        // their items as plain engine::Component pointers and so cannot call the concrete type's
        // method. The two frames give the restore time to act and let nodes marked for destruction
        // go before the caller looks.
        const engine::Value value(stat);
        engine::TypeRegistry::instance().call(item, "Init", &value);
        room.frames(2);
    }

    // Lists the icon names in slot order and leaves out icons that are about to be destroyed.
    // Empty slots leave no trace: icons in slots 0 and 2 come back as two neighbouring names. A
    // test that cares about the exact slot therefore also looks into room.slots.
    std::vector<std::string> carried() {
        std::vector<std::string> names;
        for (engine::Node* slot : room.slots)
            for (engine::Node* icon : slot->children())
                if (!icon->destroy_pending()) names.push_back(icon->name());
        return names;
    }

    Room room{"items"};
    engine::Node* closeUps = nullptr;
};

// Gives the TEST_F cases one fresh room with its helpers as members. The table-driven tests use
// plain TEST and make an ItemRoom per row instead, since one fixture would carry state from row to
// row.
class ItemsTest : public ::testing::Test, public ItemRoom {};

// One item of the restore table. The wall letter applies to the paths without "@", and an empty
// list of copies leaves just the inventory, selection and state to be checked.
struct RestoreCase {
    std::string key;
    // Builds the item's close-up in the given room and hides its concrete type, so that items of
    // different classes fit in one table.
    std::function<engine::Component*(ItemRoom&)> make;
    char wall;
    std::vector<Path> copies;  // every copy that goes when the item is carried or spent
    // When set, a spent item is expected to leave its copies alone, while a carried one still
    // takes them away.
    bool usedKeepsCopies = false;
};

template <class T>
std::function<engine::Component*(ItemRoom&)> make(const std::string& key) {
    // The key is captured by value because the returned function lives on in the static table,
    // long after the argument it was made from.
    return [key](ItemRoom& t) { return t.closeUp<T>(key); };
}

const std::vector<RestoreCase>& restoreCases() {
    // The table is built on the first call and shared afterwards, so rows must hold no state of a
    // particular room. Many items list two windows, the closed and the opened view of the same
    // furniture, as a copy lies in both and both must go. For item_cork the first path leads
    // through wall A's window container to w_a_table, and the second to item_cork_obj on the
    // wall's own screen object.
    static const std::vector<RestoreCase> cases = {
        {"item_airplane_key", make<item_airplane_key>("item_airplane_key"), 'A', {}},
        {"item_blind_key",
         make<item_blind_key>("item_blind_key"),
         'E',
         {{"w_e_table_receipts", "item_blind_key"}, {"w_e_table_receipts_open", "item_blind_key"}}},
        {"item_fish_bait",
         make<item_fish_bait>("item_fish_bait"),
         'C',
         {{"w_c_case_open", "item_fish_bait"}, {"w_c_case", "item_fish_bait"}}},
        {"item_fishbone_parts",
         make<item_fishbone_parts>("item_fishbone_parts"),
         'D',
         {{"w_d_fish_object_detach", "item_fishbone_parts"}, {"w_d_fish_object", "item_fishbone_parts"}}},
        {"item_iron_plate",
         make<item_iron_plate>("item_iron_plate"),
         'E',
         {{"w_e_wall_strage_open", "item_iron_plate"}, {"w_e_wall_strage", "item_iron_plate"}}},
        {"item_iron_plate2", make<item_iron_plate2>("item_iron_plate2"), 'E', {}},
        {"item_keycase",
         make<item_keycase>("item_keycase"),
         'E',
         {{"w_e_tv_stand", "item_keycase"}, {"w_e_tv_stand_open", "item_keycase"}}},
        {"item_matna_key",
         make<item_matna_key>("item_matna_key"),
         'E',
         {{"w_e_wine_cellar", "item_matna_key"}, {"w_e_wine_cellar_open", "item_matna_key"}}},
        {"item_reheater_memo",
         make<item_reheater_memo>("item_reheater_memo"),
         'F',
         {{"w_f_wall_switch_input_box", "item_reheater_memo"},
          {"w_f_wall_switch_input_box_open", "item_reheater_memo"}}},
        {"item_scale_parts_1",
         make<item_scale_parts_1>("item_scale_parts_1"),
         'A',
         {{"w_a_reclining_chair", "item_scale_parts_1"}}},
        // Its only copy lies in the unlocked wood box's close-up, never shown again.
        {"item_scale_parts_2", make<item_scale_parts_2>("item_scale_parts_2"), 'B', {}},
        {"item_screwdriver",
         make<item_screwdriver>("item_screwdriver"),
         'B',
         {{"w_b_table", "item_screwdriver"}, {"@B", "item_screwdriver_obj"}}},
        {"item_telescope",
         make<item_telescope>("item_telescope"),
         'C',
         {{"w_c_bag", "item_telescope"}, {"w_c_bag_open", "item_telescope"}}},
        {"item_blue_key",
         make<item_blue_key>("item_blue_key"),
         'C',
         {{"w_c_table", "c_table_open", "item_blue_key"}}},
        {"item_green_key",
         make<item_green_key>("item_green_key"),
         'A',
         {{"w_a_parasol_base", "a_parasol_box_open", "greenkey"}}},
        {"item_red_key", make<item_red_key>("item_red_key"), 'D', {{"w_d_shell_input_box", "box", "redkey"}}},
        {"item_bottle",
         make<item_bottle>("item_bottle"),
         'B',
         {{"w_b_sea", "item_bottle"}, {"@B", "item_bottle_obj"}}},
        {"item_cloth", make<item_cloth>("item_cloth"), 'A', {{"w_a_reclining_chair", "item_cloth"}}},
        {"item_cork", make<item_cork>("item_cork"), 'A', {{"w_a_table", "item_cork"}, {"@A", "item_cork_obj"}}},
        {"item_goggles",
         make<item_goggles>("item_goggles"),
         'B',
         {{"w_b_table", "item_goggles"}, {"@B", "item_goggles_obj"}}},
        // Spent, the letter is gone already: nothing of it is left to take away.
        {"item_letter", make<item_letter>("item_letter"), 'B', {}, true},
        {"item_note_pc", make<item_note_pc>("item_note_pc"), 'C', {{"w_c_case", "item_note_pc"}}},
        {"item_sungrass_case",
         make<item_sungrass_case>("item_sungrass_case"),
         'C',
         {{"w_c_bag", "item_sungrass_case"}}},
        {"item_wood_box",
         make<item_wood_box>("item_wood_box"),
         'B',
         {{"w_b_desk", "item_wood_box"}, {"w_b_desk_open", "item_wood_box"}}},
    };
    return cases;
}

// One room per case and state: the copies, the row, the icon in the store,
// then the hand-over once the room is ready.
TEST(ItemRestore, CarriedItemsComeBackQuietlyAndTheirCopiesGoSpentOnesOnlyLoseTheirCopies) {
    for (const RestoreCase& c : restoreCases()) {
        for (const std::string stat : {"AVAILABLE", "USED", "NOT_AVAILABLE"}) {
            SCOPED_TRACE(c.key + " " + stat);
            // A new room for each pair of item and state keeps icons, rows and destroyed copies of
            // one round out of the next.
            ItemRoom t;
            // Weak references turn empty once their node is destroyed, so they can be asked
            // afterwards whether a copy is gone. Plain pointers would dangle here.
            std::vector<engine::Weak<engine::Node>> copies;
            for (const Path& path : c.copies) copies.emplace_back(t.place(c.wall, path));
            t.room.row(c.key, stat, "AVAILABLE");
            t.room.icon(c.key);
            engine::Component* item = c.make(t);
            t.room.ready();
            t.handOver(*item, stat);

            // AVAILABLE gives carried and copiesGo both true. USED gives carried false and
            // copiesGo true, unless the row keeps its copies. NOT_AVAILABLE gives false for both,
            // so the item stays where it lies in the room.
            const bool carried = stat == "AVAILABLE";
            const bool copiesGo = carried || (stat == "USED" && !c.usedKeepsCopies);
            EXPECT_EQ(t.carried(), carried ? std::vector<std::string>{c.key} : std::vector<std::string>{});
            if (carried) {
                // All slots start empty, so the restored icon has to land in the first one. The
                // list from carried() alone would not show that.
                EXPECT_NE(t.room.slots[0]->find_child(c.key), nullptr);
            }
            // An empty weak reference counts as gone, so the check works both ways: copies that
            // should go must be destroyed, and copies that should stay must survive.
            for (size_t i = 0; i < copies.size(); ++i) EXPECT_EQ(!copies[i], copiesGo) << "copy " << i;
            // Coming back from a stored state differs from picking an item up: the icon is not
            // selected and no effect is recorded.
            EXPECT_EQ(t.room.items->ItemFocusObj.get(), nullptr);
            EXPECT_TRUE(Room::effects().empty());
            EXPECT_EQ(t.room.stat(c.key), stat);  // a restore writes nothing
        }
    }
}

// No copies are placed at all, so both restores have to pass over the windows they would normally
// clear. The states are also handed over before room.ready(), which checks that an early restore
// is held back and not lost.
TEST_F(ItemsTest, RestoreSkipsCopiesMissingFromTheRoomAndWaitsForTheRoom) {
    room.row("item_cork", "AVAILABLE");
    room.row("item_note_pc", "AVAILABLE");
    room.icon("item_cork");
    room.icon("item_note_pc");
    auto* cork = closeUp<item_cork>("item_cork");
    auto* pc = closeUp<item_note_pc>("item_note_pc");
    handOver(*cork, "AVAILABLE");
    handOver(*pc, "AVAILABLE");
    EXPECT_TRUE(carried().empty());  // the window stack and the inventory are not ready yet

    // Once the room is ready the waiting restores finish within the 0.3 seconds. The icons then
    // fill the slots in the order of the hand-overs, the cork before the note.
    room.ready();
    room.seconds(0.3);
    EXPECT_EQ(carried(), (std::vector<std::string>{"item_cork", "item_note_pc"}));
}

// The sunglasses follow the rows of their case's lock and of the toy
// airplane, not only their own.
TEST(ItemSunglasses, AreCarriedOnceOutOfTheirCaseUntilTheToyAirplaneOpens) {
    // Each row gives the three stored states and whether the glasses' icon should be in the
    // inventory after the restore.
    struct Case {
        const char* own;
        const char* caseBox;
        const char* toys;
        bool carried;
    };
    // In these rows the glasses are carried exactly when the case's lock is USED and the toy's
    // lock is not OPEN. The fourth row shows why their own state is not enough: it says USED, yet
    // they are still needed. In the second row the lock is OPEN but not USED, so they have not
    // been taken out.
    const Case cases[] = {
        {"NOT_AVAILABLE", "NOT_OPEN", "NOT_OPEN", false},
        {"NOT_AVAILABLE", "OPEN", "NOT_OPEN", false},  // still in the case: the case comes back instead
        {"AVAILABLE", "USED", "NOT_OPEN", true},
        {"USED", "USED", "NOT_OPEN", true},  // used on the plane's body, not yet on the toy
        {"USED", "USED", "OPEN", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.own) + " " + c.caseBox + " " + c.toys);
        ItemRoom t;
        t.room.row("item_sungrass", c.own);
        t.room.row("c_sun_grass_input_box", c.caseBox);
        t.room.row("a_airplane_toys_input_box", c.toys);
        t.room.icon("item_sungrass");
        auto* glasses = t.closeUp<item_sungrass>("item_sungrass");
        t.room.ready();
        t.handOver(*glasses, c.own);
        EXPECT_EQ(t.carried(), c.carried ? std::vector<std::string>{"item_sungrass"} : std::vector<std::string>{});
    }
}

// Here the icon already sits in slot 2 before the restore, unlike in the last row of the table
// above, where it waits in the store. The restore must therefore remove an icon, and not merely
// refrain from adding one.
TEST_F(ItemsTest, SpentSunglassesFoundInTheSlotsAreTakenAwayOnceTheToyAirplaneIsOpen) {
    room.row("item_sungrass", "USED");
    room.row("c_sun_grass_input_box", "USED");
    room.row("a_airplane_toys_input_box", "OPEN");
    room.carry("item_sungrass", 2);
    auto* glasses = closeUp<item_sungrass>("item_sungrass");
    room.ready();
    handOver(*glasses, "USED");
    EXPECT_TRUE(carried().empty());
}

// ---------------------------------------------------------------------------
// Combinations

class BottleTest : public ItemsTest {
public:
    BottleTest() {
        // The letter starts as not yet found and the others as carried. The comparison goes
        // through std::string because comparing two character pointers would compare addresses,
        // not text.
        for (const char* key : {"item_bottle", "item_cork", "item_letter", "item_goggles"})
            room.row(key, key == std::string("item_letter") ? "NOT_AVAILABLE" : "AVAILABLE", "AVAILABLE");
        letter = room.node("item_letter", closeUps);
        bottle = closeUp<item_bottle>("item_bottle");
        // The bottle needs its link to the letter's close-up, which has to survive the combination
        // while the bottle is spent.
        bottle->item_letter = letter;
        // Taps go to this child and not to the close-up itself, so tapAtari() depends on its name.
        room.node("atari", &bottle->node())->add_component<engine::Button>();
        room.frames();
        // The slots start as cork, bottle, goggles, with the letter's icon waiting in the store.
        // The goggles serve as the wrong partner and show that unrelated items keep their place.
        cork = room.carry("item_cork", 0);
        room.carry("item_bottle", 1);
        goggles = room.carry("item_goggles", 2);
        room.icon("item_letter");
    }
    // The frames after the tap let spent icons and views be destroyed before the inventory is
    // read.
    void tapAtari() {
        Room::tap(bottle->node().find_child("atari"));
        room.frames();
    }
    item_bottle* bottle = nullptr;
    engine::Node* letter = nullptr;
    engine::Node* cork = nullptr;
    engine::Node* goggles = nullptr;
};

// Selecting the cork and tapping the bottle turns the slots from cork, bottle, goggles into
// letter, empty, goggles. All three states are written along with it, so a later load finds the
// same result.
TEST_F(BottleTest, TheCorkSelectedGivesTheLetterWithItsCloseUpAndSpendsBottleAndCork) {
    room.items->ItemFocusObj = cork;
    tapAtari();
    // The letter takes the first slot, freed by the cork.
    EXPECT_EQ(carried(), (std::vector<std::string>{"item_letter", "item_goggles"}));
    EXPECT_NE(room.slots[0]->find_child("item_letter"), nullptr);
    // The selection has to move to the new icon, since the cork it pointed to is gone.
    EXPECT_EQ(room.items->ItemFocusObj.get(), room.slots[0]->find_child("item_letter"));
    EXPECT_EQ(room.stat("item_letter"), "AVAILABLE");
    EXPECT_EQ(room.stat("item_bottle"), "USED");
    EXPECT_EQ(room.stat("item_cork"), "USED");
    EXPECT_EQ(room.openSteps("item_letter"), 0);
    EXPECT_NE(letter->parent(), nullptr);  // the letter's close-up is kept
}

TEST_F(BottleTest, AnotherItemOrNoneSelectedDoesNothing) {
    // The cast gives both list elements the same type, without which the loop's list could not be
    // deduced. Both rounds share one fixture, which works because the first round must leave
    // everything unchanged.
    for (engine::Node* selected : {goggles, static_cast<engine::Node*>(nullptr)}) {
        room.items->ItemFocusObj = selected;
        tapAtari();
        EXPECT_EQ(carried(), (std::vector<std::string>{"item_cork", "item_bottle", "item_goggles"}));
        EXPECT_EQ(room.stat("item_letter"), "NOT_AVAILABLE");
        EXPECT_EQ(room.stat("item_bottle"), "AVAILABLE");
        EXPECT_EQ(room.stat("item_cork"), "AVAILABLE");
    }
}

// Either close-up, tapped with the other item selected, gives the second
// plate; any other selection leaves everything as it was.
TEST(ItemCombination, LetterAndIronPlateCombineFromEitherSideOnlyWithThePartnerSelected) {
    struct Case {
        const char* tapped;
        const char* selected;  // "" for none
        bool combines;
    };
    // The first two rows are the same pair tapped from either side. The next two have the tapped
    // item itself selected, which is no partner, and the last two a foreign item and no selection
    // at all.
    const Case cases[] = {
        {"item_iron_plate", "item_letter", true},     {"item_letter", "item_iron_plate", true},
        {"item_iron_plate", "item_iron_plate", false}, {"item_letter", "item_letter", false},
        {"item_letter", "item_goggles", false},       {"item_iron_plate", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tapped) + " with " + c.selected);
        ItemRoom t;
        for (const char* key : {"item_letter", "item_iron_plate", "item_iron_plate2", "item_goggles"})
            t.room.row(key, key == std::string("item_iron_plate2") ? "NOT_AVAILABLE" : "AVAILABLE", "AVAILABLE");
        engine::Component* plate = t.closeUp<item_iron_plate>("item_iron_plate");
        engine::Component* letter = t.closeUp<item_letter>("item_letter");
        // These two close-ups are tapped directly, so the button sits on their own node, unlike
        // the bottle's, which has a separate child for it.
        for (engine::Component* view : {plate, letter}) view->node().add_component<engine::Button>();
        t.room.frames();
        t.room.carry("item_goggles", 0);
        t.room.carry("item_letter", 1);
        t.room.carry("item_iron_plate", 2);
        t.room.icon("item_iron_plate2");
        // The icon is looked up by name across the slots, so the table need not know where each
        // item is carried. When no icon matches, the selection stays unset.
        for (engine::Node* slot : t.room.slots)
            if (engine::Node* icon = slot->find_child(c.selected)) t.room.items->ItemFocusObj = icon;
        // The reference is taken before the tap, because a successful combination destroys the
        // close-up and the node could no longer be reached through its component.
        engine::Weak<engine::Node> tapped(&(c.tapped == std::string("item_letter") ? letter : plate)->node());
        Room::tap(tapped.get());
        t.room.frames();

        if (c.combines) {
            // Goggles, letter and plate in slots 0 to 2 become goggles and the second plate,
            // whichever side was tapped. The two partners are spent together, so neither can be
            // used again.
            EXPECT_EQ(t.carried(), (std::vector<std::string>{"item_goggles", "item_iron_plate2"}));
            EXPECT_EQ(t.room.stat("item_letter"), "USED");
            EXPECT_EQ(t.room.stat("item_iron_plate"), "USED");
            EXPECT_EQ(t.room.stat("item_iron_plate2"), "AVAILABLE");
            EXPECT_EQ(t.room.items->ItemFocusObj->name(), "item_iron_plate2");
            EXPECT_FALSE(tapped);  // the tapped close-up goes with its items
        } else {
            EXPECT_EQ(t.carried(), (std::vector<std::string>{"item_goggles", "item_letter", "item_iron_plate"}));
            EXPECT_EQ(t.room.stat("item_letter"), "AVAILABLE");
            EXPECT_EQ(t.room.stat("item_iron_plate"), "AVAILABLE");
            EXPECT_EQ(t.room.stat("item_iron_plate2"), "NOT_AVAILABLE");
            EXPECT_TRUE(tapped);
        }
    }
}

// The open case has an icon but is given no row here. That it is spent is recorded in its lock's
// row, which goes from OPEN to USED, the very state in which the restore of the sunglasses brings
// them back as carried.
TEST_F(ItemsTest, TakingTheSunglassesOutSpendsTheCaseLockAndTakesTheOpenCaseAway) {
    room.row("item_sungrass", "NOT_AVAILABLE", "AVAILABLE");
    room.row("c_sun_grass_input_box", "OPEN");
    auto* open = closeUp<item_sungrass_open>("item_sungrass_open");
    room.node("atari", &open->node())->add_component<engine::Button>();
    room.frames();
    room.carry("item_sungrass_open", 0);
    room.icon("item_sungrass");

    Room::tap(open->node().find_child("atari"));
    room.frames();
    EXPECT_EQ(carried(), (std::vector<std::string>{"item_sungrass"}));
    EXPECT_EQ(room.items->ItemFocusObj->name(), "item_sungrass");
    EXPECT_EQ(room.stat("item_sungrass"), "AVAILABLE");
    EXPECT_EQ(room.stat("c_sun_grass_input_box"), "USED");
}

TEST_F(ItemsTest, TheFishBonePartsTakeThemselvesWithWhatTheirPickupLists) {
    room.row("item_fishbone_parts", "NOT_AVAILABLE", "AVAILABLE");
    room.icon("item_fishbone_parts");
    engine::Node* window = room.window('D', "w_d_fish_object_detach");
    engine::Node* parts = room.node("item_fishbone_parts", window);
    // The node stays inactive while its components are added and injected, so they start with
    // their dependencies in place once it is switched on again.
    parts->set_active(false);
    parts->add_component<engine::Button>();
    room.inject(*parts->add_component<get_item_common>());
    room.inject(*parts->add_component<item_fishbone_parts_obj>());
    parts->set_active(true);
    room.frames();
    // Taken before the tap, since the pickup destroys the very node that was tapped and the last
    // check asks whether it is gone.
    engine::Weak<engine::Node> weak(parts);

    Room::tap(parts);
    room.frames();
    EXPECT_EQ(carried(), (std::vector<std::string>{"item_fishbone_parts"}));
    EXPECT_EQ(room.stat("item_fishbone_parts"), "AVAILABLE");
    EXPECT_FALSE(weak);
}

}  // namespace
