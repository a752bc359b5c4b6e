// The wall gimmicks on a room built in code: an item used on its gimmick,
// the views that exchange names, what the next load restores, and the
// decorations' motion.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/io/preference_store.h"
#include "game/flow/preference_keys.h"
#include "room/gimmicks/makerRotate.h"
#include "room/gimmicks/w_b_floor.h"
#include "room/gimmicks/w_b_island.h"
#include "room/gimmicks/w_c_in_sea_1.h"
#include "room/gimmicks/w_c_sea.h"
#include "room/gimmicks/w_c_seat.h"
#include "room/gimmicks/w_c_table.h"
#include "room/gimmicks/w_d_fish_object.h"
#include "room/gimmicks/w_d_fish_object_screw.h"
#include "room/gimmicks/w_d_water_tank.h"
#include "room/gimmicks/w_e_tv_stand.h"
#include "room/gimmicks/w_f_wall_object_spotlight.h"
#include "room/gimmicks/w_g_bathtub.h"
#include "room/gimmicks/w_g_window.h"
#include "room/gimmicks/water_tank_animation.h"
#include "room/pickups/c_in_sea_1_atari.h"
#include "room/pickups/c_table_atari.h"
#include "tests/room/room_fixture.h"

namespace {

using room_test::Room;
using Stack = std::vector<std::string>;

// Fixture shared by the tests below. It names a room's walls "A" to "G", and each test hangs its
// windows on them, so a gimmick is looked up and renamed by node name just as the room's own code
// does it.
class GimmickTest : public ::testing::Test {
public:
    GimmickTest() {
        room.upwin->Show = room.node("Show");
        // The first letter of each wall name is also its key in walls, so walls['G'] and
        // room.window('G', ...) speak of the same wall. The same node is listed in the screens'
        // settings.
        for (const char* wall : {"A", "B", "C", "D", "E", "F", "G"}) {
            walls[wall[0]] = room.node(wall, room.screen);
            room.screens->settings.push_back({walls[wall[0]], wall, ""});
        }
    }

    // A behaviour of type T on the window `name` of `wall`, its children
    // made first (those in `buttons` with a button), set up by `before`
    // ahead of its start.
    template <class T>
    T* gimmick(char wall, const std::string& name, const std::vector<std::string>& buttons = {},
               const std::function<void(T&)>& before = {}, bool ownButton = false) {
        // The order matters: the window is switched off before the component is added, so that
        // injection and `before` have filled its fields by the time activation lets it start. The
        // window's own button goes on ahead of T, so it is there to be found at the start. The
        // frames at the end let that start run before the caller goes on.
        engine::Node* w = room.window(wall, name);
        for (const auto& b : buttons) room.node(b, w)->add_component<engine::Button>();
        w->set_active(false);
        if (ownButton) w->add_component<engine::Button>();
        T* t = w->add_component<T>();
        room.inject(*t);
        if (before) before(*t);
        w->set_active(true);
        room.frames();
        return t;
    }
    // Selection is set directly on the item box, without a tap on the slot. It stays until
    // something changes it.
    void select(engine::Node* icon) { room.items->ItemFocusObj = icon; }
    // The views in these tests may be destroyed during a tap or a restore. A dead reference gives
    // the text "(destroyed)", so a comparison fails with a readable message where a dereference
    // would crash.
    static std::string nameOf(const engine::Weak<engine::Node>& n) { return n ? n->name() : "(destroyed)"; }

    Room room{"gimmicks"};
    std::map<char, engine::Node*> walls;
};

// The item-use gimmicks that change their view: each row of the table is
// played live (the right item used on its tap target) and then restored on
// a second, fresh gimmick from the word the first one wrote.
struct ViewChange {
    const char* name;
    char wall;
    const char* window;
    const char* tapTarget;  // "" = the window's own button
    const char* item;
    // Name of the database row whose stat records this gimmick's progress. It moves from seed to
    // word when the item is used.
    const char* row;
    const char* seed;
    const char* word;
    const char* openedView;
    const char* openedName;  // the name the opened view takes
    // Builds the gimmick with its w_open set to `opened`. It is kept as a std::function so that
    // one table can hold gimmicks of different classes behind their common base.
    std::function<w_item_use_common*(GimmickTest&, const ViewChange&, engine::Node* opened)> make;
    // Checks what the change does beyond the views (the wall, other windows).
    std::function<void(GimmickTest&)> setUp, check;
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of ViewChange. With
// it a failure names the row; otherwise the parameter would be printed as raw bytes.
void PrintTo(const ViewChange& c, std::ostream* os) { *os << c.name; }

// Fits a gimmick class to the table's make signature. The tap target decides where the button
// goes: for "TV stand" a child "keylock" gets it and the window has none, while for "floor", whose
// target is "", no child is made and the window itself gets it.
template <class T>
w_item_use_common* make(GimmickTest& t, const ViewChange& c, engine::Node* opened) {
    std::vector<std::string> buttons;
    if (*c.tapTarget) buttons.push_back(c.tapTarget);
    return t.gimmick<T>(
        c.wall, c.window, buttons, [opened](T& g) { g.w_open = opened; }, !*c.tapTarget);
}

std::vector<ViewChange> viewChanges() {
    return {
        {"floor", 'B', "w_b_floor", "", "item_cloth", "b_floor", "dirty", "clean", "w_b_floor_clean", "w_b_floor",
         make<w_b_floor>, [](GimmickTest& t) { t.room.node("oil_obj", t.walls['B']); },
         [](GimmickTest& t) { EXPECT_EQ(t.walls['B']->find_child("oil_obj"), nullptr); }},
        {"TV stand", 'E', "w_e_tv_stand", "keylock", "item_matna_key", "e_tv_stand", "lock", "unlock",
         "w_e_tv_stand_open", "w_e_tv_stand", make<w_e_tv_stand>, {}, {}},
        {"blind", 'G', "w_g_window", "", "item_blind_key", "g_window", "g_blind_1", "g_blind_2",
         "w_g_window_blind_2", "w_g_window", make<w_g_window>,
         [](GimmickTest& t) { t.room.node("blind_obj", t.walls['G'])->set_active(false); },
         [](GimmickTest& t) { EXPECT_TRUE(t.walls['G']->find_child("blind_obj")->active_self()); }},
        // The screw's window bears the fish's window name by the time the
        // screwdriver reaches it.
        {"screw", 'D', "w_d_fish_object_screw", "fish_parts2", "item_screwdriver", "d_fish_object_screw", "attach",
         "detach", "w_d_fish_object_detach", "w_d_fish_object", make<w_d_fish_object_screw>,
         [](GimmickTest& t) { t.room.window('D', "w_d_store", {"fish_cover", "art"}); },
         [](GimmickTest& t) {
             // The store window has two children so that the check can tell apart removing the
             // cover alone from clearing the whole window: "fish_cover" must go and "art" must
             // stay.
             engine::Node* store = t.room.containers['D']->find_child("w_d_store");
             EXPECT_EQ(store->find_child("fish_cover"), nullptr);
             EXPECT_NE(store->find_child("art"), nullptr);
         }},
    };
}

class ViewChangeTest : public GimmickTest, public ::testing::WithParamInterface<ViewChange> {};

// Live play: the room is ready first, the seed word is loaded, then the item is used. Both views
// are held weakly because the tap destroys one of them and renames the other.
TEST_P(ViewChangeTest, TheRightItemChangesTheViewAndTheNextLoadShowsTheSame) {
    const ViewChange& c = GetParam();
    room.upwin->currentScreen = std::string(1, c.wall);
    room.row(c.row, c.seed, c.word);
    room.row(c.item, "AVAILABLE", "USED");
    room.ready();
    if (c.setUp) c.setUp(*this);
    engine::Weak<engine::Node> opened(room.window(c.wall, c.openedView));
    w_item_use_common* g = c.make(*this, c, opened.get());
    engine::Weak<engine::Node> own(&g->node());
    g->Init(std::string(c.seed));
    // Done after Init and before the tap. In the other rows the gimmick's window already bears the
    // name that the opened view takes over; the screw's window has to be given it here.
    if (std::string(c.row) == "d_fish_object_screw") own->set_name("w_d_fish_object");
    EXPECT_EQ(nameOf(opened), c.openedView) << "the seed word changes nothing";

    // Slot 4 is an arbitrary place away from the first slot. The slot must be empty afterwards,
    // which shows that the used icon was taken from where it lay.
    select(room.carry(c.item, 4));
    Room::tap(*c.tapTarget ? own->find_child(c.tapTarget) : own.get());
    // The checks wait for these frames, since the earlier view has to be gone by then, not merely
    // marked for removal.
    room.frames();
    EXPECT_EQ(room.stat(c.item), "USED");
    EXPECT_EQ(room.stat(c.row), c.word);
    EXPECT_EQ(room.slots[4]->child_count(), 0u);
    EXPECT_EQ(nameOf(opened), c.openedName);
    EXPECT_FALSE(own) << "the earlier view is gone";
    // The emptiness test guards back(), which is undefined on an empty vector. An empty stack then
    // fails the comparison as "".
    EXPECT_EQ(room.upwin->LIFO.empty() ? "" : room.upwin->LIFO.back(), c.openedName);
    if (c.check) c.check(*this);
}

// Restore: the row already holds the final word, no item is carried and nothing is tapped. Init is
// called before the room is ready, so the change must be held back and then carried out without a
// second call.
TEST_P(ViewChangeTest, TheStoredWordIsRestored) {
    const ViewChange& c = GetParam();
    room.row(c.row, c.word, c.word);
    if (c.setUp) c.setUp(*this);
    engine::Weak<engine::Node> opened(room.window(c.wall, c.openedView));
    w_item_use_common* g = c.make(*this, c, opened.get());
    engine::Weak<engine::Node> own(&g->node());
    g->Init(std::string(c.word));
    EXPECT_EQ(nameOf(opened), c.openedView) << "waits for the room";
    room.ready();
    // Game time has to pass here, because the waiting restore finishes during later frames and not
    // inside room.ready().
    room.seconds(0.2);
    EXPECT_EQ(nameOf(opened), c.openedName);
    EXPECT_FALSE(own);
    if (c.check) c.check(*this);
}

INSTANTIATE_TEST_SUITE_P(Gimmicks, ViewChangeTest, ::testing::ValuesIn(viewChanges()),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameter's name, so "TV stand" becomes "TV_stand". The names must
                             // also differ from one another within the suite.
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (ch == ' ') ch = '_';
                             return n;
                         });

TEST_F(GimmickTest, TheBlindStaysUpWhileTheBlindIsNotDown) {
    // The overlay starts out shown, so the first word has to hide it actively. The "blind" row of
    // the table covers the other direction, from hidden to shown.
    engine::Node* blind = room.node("blind_obj", walls['G']);
    room.ready();
    auto* g = gimmick<w_g_window>('G', "w_g_window", {}, {}, true);
    g->Init(std::string("g_blind_1"));
    EXPECT_FALSE(blind->active_self());
}

TEST_F(GimmickTest, TheIslandOpensThePalmAfterTheTelescopeAndThenWithoutIt) {
    room.row("b_island", "palm_0", "palm_1");
    room.row("item_telescope", "AVAILABLE", "USED");
    room.upwin->currentScreen = "B";
    room.window('B', "w_b_palm_1");
    room.ready();
    auto* island = gimmick<w_b_island>('B', "w_b_island", {}, {}, true);
    island->Init(std::string("palm_0"));
    // With no item in focus the tap must leave the window stack untouched.
    Room::tap(&island->node());
    EXPECT_TRUE(room.upwin->LIFO.empty()) << "nothing selected";

    select(room.carry("item_telescope", 0));
    Room::tap(&island->node());
    EXPECT_EQ(room.stat("b_island"), "palm_1");
    EXPECT_EQ(room.stat("item_telescope"), "USED");
    EXPECT_EQ(room.upwin->LIFO, Stack{"w_b_palm_1"});

    // The stack is emptied before each further tap, so that the exact comparison proves that this
    // tap opened the palm. A leftover entry would make it pass or fail for the wrong reason.
    room.upwin->LIFO.clear();
    room.frames();
    Room::tap(&island->node());
    EXPECT_EQ(room.upwin->LIFO, Stack{"w_b_palm_1"});

    // After a reload, without any item.
    room.upwin->LIFO.clear();
    // The first island stays in the room under another name, so that "w_b_island" means only the
    // fresh window that stands for the reloaded one.
    room.containers['B']->find_child("w_b_island")->set_name("w_b_island_old");
    auto* reloaded = gimmick<w_b_island>('B', "w_b_island", {}, {}, true);
    reloaded->Init(std::string("palm_1"));
    Room::tap(&reloaded->node());
    EXPECT_EQ(room.upwin->LIFO, Stack{"w_b_palm_1"});
}

// The seat ------------------------------------------------------------------------

TEST_F(GimmickTest, TheSeatLogsAWrongTapAndWithTheAirplaneKeySavesTheClearanceAndWritesNothing) {
    room.row("c_seat", "lock", "unlock");
    room.row("item_airplane_key", "AVAILABLE", "USED");
    engine::Node* opened = room.window('C', "w_c_seat_open");
    auto* seat = gimmick<w_c_seat>('C', "w_c_seat", {"keylock"}, [opened](w_c_seat& s) { s.w_open = opened; });
    room.ready();
    seat->Init(std::string("lock"));
    engine::Node* keylock = seat->node().find_child("keylock");

    // Created after the set-up, just before the two wrong taps: the first with nothing selected,
    // the second with an item that does not fit. Both messages are looked for once both taps are
    // done.
    engine::LogCapture log;
    Room::tap(keylock);
    select(room.carry("item_cork", 1));
    Room::tap(keylock);
    EXPECT_TRUE(log.contains("Exception"));
    EXPECT_TRUE(log.contains("NotSelect"));
    // A wrong tap must not mark the game as finished. This also proves that the value read further
    // down comes from the airplane key.
    EXPECT_FALSE(PreferenceKeys::ENDING.exists());

    select(room.carry("item_airplane_key", 0));
    Room::tap(keylock);
    room.frames();
    EXPECT_EQ(room.slots[0]->child_count(), 0u);
    EXPECT_EQ(opened->name(), "w_c_seat");
    // Saved to the store's file at once, before the ending starts to load.
    engine::PreferenceStore onDisk(engine::Engine::current().prefs().file());
    EXPECT_EQ(onDisk.get_string("ENDING"), "CLEAR");
    // The seat differs from the other item gimmicks: the icon leaves its slot and the opened view
    // takes the name, yet both rows keep their first words. Only the ENDING preference records the
    // step.
    EXPECT_EQ(room.stat("c_seat"), "lock");
    EXPECT_EQ(room.stat("item_airplane_key"), "AVAILABLE");
}

// The fish ornament ---------------------------------------------------------------------

class FishTest : public GimmickTest {
public:
    // Starts every fish test with both parts unused, the code box shut and the screw in. The room
    // is made ready here, so that a later Init can restore without waiting.
    FishTest() {
        room.row("item_scale_parts_1", "AVAILABLE", "USED");
        room.row("item_scale_parts_2", "AVAILABLE", "USED");
        room.row("d_fish_object", "d_fish_object_1", "d_fish_object_2");
        room.row("d_fish_object_input_box", "NOT_OPEN");
        room.row("d_fish_object_screw", "attach", "detach");
        room.upwin->currentScreen = "D";
        codeBox = room.window('D', "w_d_fish_object_input_box");
        // The parts shown once in are found and hidden at the start.
        fish = gimmick<w_d_fish_object>('D', "w_d_fish_object",
                                        {"fish_atari1", "fish_atari2", "fish_parts4", "fish_parts5"},
                                        [this](w_d_fish_object& f) { f.w_d_fish_object_input_box = codeBox.get(); });
        fishView = &fish->node();
        // The fish's own window is on its deletion list, yet live use keeps it: after both parts
        // are in, it is still found under the name "w_d_fish_object_attached".
        fish->Delobjctes.emplace_back(fishView.get());
        room.ready();
        // Bottom to top: the fish was opened from the store window. The top entry is the name that
        // must lead to the code box once the windows have exchanged names.
        room.upwin->LIFO = {"w_d_store", "w_d_fish_object"};
    }
    // Carries one part in the given slot and uses it on one of the two tap areas. The fish window
    // must still exist, since the area is looked up as its child.
    void use(const std::string& part, int slot, const std::string& area) {
        select(room.carry(part, slot));
        Room::tap(fishView->find_child(area));
        room.frames();
    }
    // An absent child counts as not shown, so a false result alone does not prove that the part
    // exists.
    bool shown(const std::string& part) {
        engine::Node* n = fishView->find_child(part);
        return n && n->active_self();
    }

    // Held weakly because gimmicks may destroy or rename these windows. `fish` below is a plain
    // pointer and is valid only as long as its window lives.
    engine::Weak<engine::Node> codeBox, fishView;
    w_d_fish_object* fish = nullptr;
};

TEST_F(FishTest, OnePartShowsOnlyThatPart) {
    EXPECT_FALSE(shown("fish_parts4") || shown("fish_parts5"));
    use("item_scale_parts_2", 3, "fish_atari1");
    EXPECT_TRUE(shown("fish_parts4"));
    EXPECT_FALSE(shown("fish_parts5"));
    EXPECT_EQ(room.slots[3]->child_count(), 0u);
    // One part alone is not saved: the icon has left its slot and the part is visible, but both
    // rows still hold their first words. They change together when the second part goes in.
    EXPECT_EQ(room.stat("item_scale_parts_2"), "AVAILABLE");
    EXPECT_EQ(room.stat("d_fish_object"), "d_fish_object_1");
    EXPECT_EQ(codeBox->name(), "w_d_fish_object_input_box");

    // Another item on the fish does nothing.
    select(room.carry("item_cork", 5));
    Room::tap(fishView->find_child("fish_atari2"));
    EXPECT_EQ(room.slots[5]->child_count(), 1u);
    EXPECT_FALSE(shown("fish_parts5"));
}

TEST_F(FishTest, BothPartsInAnyOrderOnEitherPlaceReopenTheWindowAsTheCodeBox) {
    // The second part first, and both on the same place.
    use("item_scale_parts_2", 0, "fish_atari2");
    // After the first part nothing may be stored yet, which makes the checks below proof that the
    // second part triggers the change.
    EXPECT_EQ(room.stat("d_fish_object"), "d_fish_object_1");
    use("item_scale_parts_1", 1, "fish_atari2");
    EXPECT_EQ(room.stat("item_scale_parts_1"), "USED");
    EXPECT_EQ(room.stat("item_scale_parts_2"), "USED");
    EXPECT_EQ(room.stat("d_fish_object"), "d_fish_object_2");
    // The windows exchange names and neither is destroyed. The stack holds names, so its top entry
    // "w_d_fish_object" now leads to the code box.
    EXPECT_EQ(nameOf(fishView), "w_d_fish_object_attached");
    EXPECT_EQ(nameOf(codeBox), "w_d_fish_object");
    EXPECT_EQ(room.upwin->LIFO.back(), "w_d_fish_object");
}

TEST_F(FishTest, TheCodeBoxIsRestoredOnlyWhileItIsShutAndTheScrewIn) {
    struct Case {
        const char* box;
        const char* screw;
        bool renamed;
    };
    // The renaming case has to come last. Nothing in the loop gives the code box its old name
    // back, so a case after it would fail at the check that follows Init with the first word.
    for (const Case& c : {Case{"OPEN", "attach", false}, Case{"NOT_OPEN", "detach", false},
                          Case{"NOT_OPEN", "attach", true}}) {
        SCOPED_TRACE(std::string(c.box) + " " + c.screw);
        // The constructor has already inserted these rows, so each case changes their stat in
        // place.
        room.database->execute("UPDATE ObjectDataSource SET stat = ? WHERE name = 'd_fish_object_input_box'", c.box);
        room.database->execute("UPDATE ObjectDataSource SET stat = ? WHERE name = 'd_fish_object_screw'", c.screw);
        // The first word must rename nothing, whatever the other two rows say. With the second
        // word the outcome depends on them: only NOT_OPEN together with attach gives the code box
        // the fish's name.
        fish->Init(std::string("d_fish_object_1"));
        EXPECT_EQ(nameOf(codeBox), "w_d_fish_object_input_box");
        fish->Init(std::string("d_fish_object_2"));
        EXPECT_EQ(nameOf(codeBox), c.renamed ? "w_d_fish_object" : "w_d_fish_object_input_box");
    }
}

// The water tank, the table, the sea and the bath -----------------------------------------

class TankTest : public GimmickTest {
public:
    TankTest() {
        room.row("item_fish_bait", "AVAILABLE", "USED");
        room.row("d_water_tank", "feed_1", "feed_2");
        room.upwin->currentScreen = "D";
        fed = room.window('D', "w_d_water_tank_feed_2");
        // The tank lists its own window for deletion, which the restore carries out. Use in play
        // leaves that window alive under the other name.
        tank = gimmick<w_d_water_tank>('D', "w_d_water_tank", {}, [this](w_d_water_tank& t) {
            t.w_d_water_tank_feed_2 = fed;
            t.Delobjctes.emplace_back(&t.node());
        }, true);
        hungry = &tank->node();
        room.upwin->LIFO = {"w_d_water_tank"};
    }
    engine::Weak<engine::Node> fed, hungry;
    w_d_water_tank* tank = nullptr;
};

TEST_F(TankTest, TheWrongItemLeavesTheTankAsItIs) {
    select(room.carry("item_cork", 0));
    Room::tap(hungry.get());
    // A refused item must leave all four things alone: the row, the names of both views and the
    // icon in its slot.
    EXPECT_EQ(room.stat("d_water_tank"), "feed_1");
    EXPECT_EQ(nameOf(hungry), "w_d_water_tank");
    EXPECT_EQ(nameOf(fed), "w_d_water_tank_feed_2");
    EXPECT_EQ(room.slots[0]->child_count(), 1u);
}

TEST_F(TankTest, TheFoodFeedsTheFishAndTheRestoreShowsTheFedTank) {
    select(room.carry("item_fish_bait", 2));
    Room::tap(hungry.get());
    room.frames();
    EXPECT_EQ(room.stat("item_fish_bait"), "USED");
    EXPECT_EQ(room.stat("d_water_tank"), "feed_2");
    EXPECT_EQ(nameOf(fed), "w_d_water_tank");
    EXPECT_EQ(nameOf(hungry), "w_d_water_tank_feed_2") << "kept in play";
    // The stack still has its one entry. As it holds a name and the names were exchanged, the same
    // entry now means the fed view.
    EXPECT_EQ(room.upwin->LIFO, Stack{"w_d_water_tank"});

    // A later load.
    hungry->set_name("w_d_water_tank");
    fed->set_name("w_d_water_tank_feed_2");
    // The room becomes ready only here, for the restore. Feeding the fish above worked without it.
    room.ready();
    tank->Init(std::string("feed_2"));
    room.frames();
    EXPECT_EQ(nameOf(fed), "w_d_water_tank");
    EXPECT_FALSE(hungry);
}

TEST_F(GimmickTest, TheTableRestoresItsBoxAndGivesTheBlueKey) {
    room.row("item_blue_key", "NOT_AVAILABLE", "AVAILABLE");
    room.icon("item_blue_key");
    room.ready();
    engine::Node* table = room.window('C', "w_c_table");
    auto* area = room.behaviour<c_table_atari>("c_table_atari", table);
    // The table is assembled by hand instead of through gimmick(), because the key lies one level
    // deeper, inside the opened view, and must exist before the table starts.
    engine::Node* opened = room.node("c_table_open", table);
    opened->set_active(false);
    engine::Node* key = room.node("item_blue_key", opened);
    key->add_component<engine::Button>();
    table->set_active(false);
    auto* g = table->add_component<w_c_table>();
    room.inject(*g);
    g->Bluekeyobj = key;
    table->set_active(true);
    room.frames();

    // "box2" comes first on purpose: the flag goes to true and then has to return to false with
    // "box1". In the reverse order, a restore that never cleared the flag could go unnoticed.
    for (auto [word, used] : {std::pair{"box2", true}, {"box1", false}}) {
        g->Init(std::string(word));
        EXPECT_EQ(area->isDentiUsed, used) << word;
    }
    g->Init(std::string("box2_open"));
    EXPECT_FALSE(area->node().active_self());
    EXPECT_TRUE(opened->active_self());

    // The key on the table and the icon in the slot share a name. The weak reference follows the
    // one on the table, which must be gone after the tap while slot 0 holds an item of that name.
    engine::Weak<engine::Node> copy(key);
    Room::tap(key);
    room.frames();
    EXPECT_EQ(room.stat("item_blue_key"), "AVAILABLE");
    EXPECT_NE(room.slots[0]->find_child("item_blue_key"), nullptr);
    EXPECT_FALSE(copy);
}

TEST_F(GimmickTest, TheSeaTakesTheGogglesOnceAndItsFlagIsRestoredAtOnce) {
    room.row("item_goggles", "AVAILABLE", "USED");
    room.row("c_sea", "in_sea_1", "in_sea_2");
    engine::Node* seaWindow = room.window('C', "w_c_sea");
    auto* atari = room.behaviour<c_in_sea_1_atari>("c_in_sea_1_atari", seaWindow);
    auto* above = gimmick<w_c_in_sea_1>('C', "w_c_in_sea_1", {}, [atari](w_c_in_sea_1& s) { s.atari = atari; }, true);
    room.window('C', "w_c_in_sea_2");
    room.upwin->currentScreen = "C";
    room.upwin->LIFO = {"w_c_sea", "w_c_in_sea_1"};

    // Without the goggles selected the tap must not change the row.
    Room::tap(&above->node());
    EXPECT_EQ(room.stat("c_sea"), "in_sea_1");
    select(room.carry("item_goggles", 2));
    Room::tap(&above->node());
    room.frames();
    EXPECT_EQ(room.stat("item_goggles"), "USED");
    EXPECT_EQ(room.stat("c_sea"), "in_sea_2");
    EXPECT_TRUE(atari->isGoogleUsed);
    EXPECT_EQ(room.upwin->LIFO.back(), "w_c_in_sea_2");

    // The sea's own restore: at once, the room need not be ready.
    atari->isGoogleUsed = false;
    seaWindow->set_active(false);
    auto* sea = seaWindow->add_component<w_c_sea>();
    room.inject(*sea);
    seaWindow->set_active(true);
    // Both words are tried with no frames in between, so the flag must already be right when Init
    // returns.
    sea->Init(std::string("in_sea_1"));
    EXPECT_FALSE(atari->isGoogleUsed);
    sea->Init(std::string("in_sea_2"));
    EXPECT_TRUE(atari->isGoogleUsed);
}

TEST_F(GimmickTest, TheFilledBathIsRestoredOnItsWallToo) {
    engine::Node* overlay = room.node("bathtub_obj", walls['G']);
    engine::Weak<engine::Node> filled(room.window('G', "w_g_bathtub_2"));
    // Capturing by reference is fine here, because gimmick() calls the function before it returns.
    auto* bath = gimmick<w_g_bathtub>('G', "w_g_bathtub", {}, [&](w_g_bathtub& b) {
        b.w_open = filled.get();
        b.Delobjctes.emplace_back(&b.node());
    });
    engine::Weak<engine::Node> empty(&bath->node()), onWall(overlay);
    room.ready();
    bath->Init(std::string("g_bathtub_1"));
    room.frames();
    // The first word must destroy nothing, and the frames before this check give a wrongly queued
    // deletion time to show.
    EXPECT_TRUE(empty && onWall);
    bath->Init(std::string("g_bathtub_2"));
    room.frames();
    EXPECT_EQ(nameOf(filled), "w_g_bathtub");
    EXPECT_FALSE(empty);
    EXPECT_FALSE(onWall);
}

// Decorations -----------------------------------------------------------------------------

// The light follows cos(2t) of the game time: dark (at or below zero) for
// the middle half of every π seconds.
TEST_F(GimmickTest, TheSpotlightFadesOutAndInAgainEveryPiSeconds) {
    engine::Node* w = room.window('F', "w_f_wall_object_spotlight");
    auto* light = room.node("spotlight", w)->add_component<engine::Image>();
    w->set_active(false);
    w->add_component<w_f_wall_object_spotlight>();
    w->set_active(true);
    int dark = 0, bright = 0;
    // Forty steps of 0.1 s cover 4 s, more than one period of about 3.14 s, so both the dark and
    // the bright part are met wherever the clock starts.
    for (int i = 0; i < 40; ++i) {
        room.seconds(0.1);
        // The engine's clock is read instead of adding up the steps, because frames run during the
        // set-up count too.
        const double t = engine::Engine::current().time().time();
        // The alpha is compared with the bare cosine, so it is expected below zero as well, down
        // to -1 at t = π/2, and must not be clamped.
        EXPECT_NEAR(light->alpha(), std::cos(2 * t), 1e-4);
        const double phase = std::fmod(t, M_PI);
        // Dark runs from π/4 to 3π/4, about 0.79 s to 2.36 s into the period. The 0.05 s margins
        // leave out samples near the zero crossings, where a tiny error could flip the sign.
        if (phase > M_PI / 4 + 0.05 && phase < 3 * M_PI / 4 - 0.05) dark += light->alpha() <= 0;
        // At 0.1 s from a peak the cosine is cos(0.2), about 0.98, so 0.95 leaves some room. The
        // span around each peak is 0.2 s wide, twice the sampling step, so it cannot be skipped.
        if (phase < 0.1 || phase > M_PI - 0.1) bright += light->alpha() > 0.95f;
    }
    EXPECT_GT(dark, 5);
    EXPECT_GT(bright, 0);
}

TEST_F(GimmickTest, TheFedTankPictureFadesInEachTimeItsWindowIsShown) {
    engine::Node* w = room.window('D', "w_d_water_tank_feed_2");
    // Two children share the name "after", so the test can tell which of them the animation picks.
    auto* earlier = room.node("after", w)->add_component<engine::Image>();
    engine::Node* picture = room.node("after", w);
    auto* after = picture->add_component<engine::Image>();
    // The digits drawn on the picture come in with it.
    auto* digit = room.node("digit", room.node("row", picture))->add_component<engine::Image>();
    auto* anim = w->add_component<water_tank_animation>();
    // The second round starts with the picture fully visible, so it proves that the fade begins
    // again from zero.
    for (int showing = 0; showing < 2; ++showing) {
        anim->execAnimation();
        // Checked without a frame in between: the alpha must drop inside the call, or the finished
        // picture would flash up first.
        EXPECT_FLOAT_EQ(after->alpha(), 0);
        EXPECT_FLOAT_EQ(digit->alpha(), 0);
        room.seconds(0.5);
        EXPECT_GT(after->alpha(), 0.3f);
        EXPECT_LT(after->alpha(), 1);
        EXPECT_FLOAT_EQ(digit->alpha(), after->alpha());
        // This makes 1.1 s since the call, by which time the fade must have ended at exactly 1.
        room.seconds(0.6);
        EXPECT_FLOAT_EQ(after->alpha(), 1);
        EXPECT_FLOAT_EQ(digit->alpha(), 1);
    }
    EXPECT_FLOAT_EQ(earlier->alpha(), 1) << "only the last child of that name fades";
}

TEST_F(GimmickTest, TheMarkerCirclesItsStartClockwiseFromTheTop) {
    engine::Node* marker = room.node("marker");
    // Set before the marker becomes active, because its start position is the centre of the
    // circle. An offset other than zero shows that the motion is added to it.
    marker->rect().anchored_position = {10, 20};
    marker->set_active(false);
    marker->add_component<makerRotate>();
    marker->set_active(true);
    room.frames();
    for (int i = 0; i < 3; ++i) {
        room.seconds(0.3);
        const double t = engine::Engine::current().time().time();
        const engine::Vec2 p = marker->rect().anchored_position;
        // With radius 200 and centre (10, 20), t = 0 gives (10, 220), the top, and t = π/4 gives
        // (210, 20), the right side, hence clockwise. The angle follows the engine's time, not the
        // time since the marker was shown.
        EXPECT_NEAR(p.x, 10 + 200 * std::sin(2 * t), 1e-2);
        EXPECT_NEAR(p.y, 20 + 200 * std::cos(2 * t), 1e-2);
    }
}

}  // namespace
