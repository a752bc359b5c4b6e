/*
 * Lets game tests drive the real controllers and walls without a scene asset, then check what
 * happened through two logs. The Room constructor makes the nodes and the database tables; a test
 * adds its rows, windows and icons, calls build() to attach and cross-link the controllers and
 * walls, and then steps time with frames() or seconds(). Behaviour doubles write into journal(),
 * which is shared by the whole process, while delegate notices go into a RecordingDelegate owned
 * by each Room. The order inside build() matters, because wiring copies plain pointers that must
 * already be set.
 */
#pragma once
// A small play scene built in code: the controller objects, the database,
// the window and item layers, the wall pager and the icon store, wired as
// the injector would wire them. Tests add rows, windows and room-behaviour
// doubles, then run the first frame.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/data/register_data_types.h"
#include "engine/data/sqlite_manager.h"
#include "engine/engine.h"
#include "engine/register_engine_types.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/button.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/scroll_snap.h"
#include "game/data/query_manager.h"
#include "game/register_game_types.h"
#include "game/screens/a.h"
#include "game/screens/b.h"
#include "game/screens/bloker.h"
#include "game/screens/c.h"
#include "game/screens/d.h"
#include "game/screens/e.h"
#include "game/screens/f.h"
#include "game/screens/g.h"
#include "game/screens/screen_controller.h"
#include "game/ui/item_controller.h"
#include "game/ui/upitem_controller.h"
#include "game/ui/upwin_controller.h"
#include "tests/support/test_engine.h"

namespace screens_test {

// Every call a room-behaviour double receives, across objects, in order.
inline std::vector<std::string>& journal() {
    // A static local in an inline function is one object for the whole program, so every test
    // source that includes this header appends to the same list. Entries outlive a Room; the next
    // Room's constructor clears them.
    static std::vector<std::string> calls;
    return calls;
}

// A room behaviour that records the calls the walls and windows make by name.
class Probe : public engine::Component {
public:
    void Init(std::string stat) { journal().push_back(node().name() + ".Init(" + stat + ")"); }
    void getConditions() {
        // The call is logged before the possible throw, so a failing getConditions still leaves
        // its entry and a test can tell "called and failed" from "never called".
        journal().push_back(node().name() + ".getConditions");
        if (throwInConditions) throw std::runtime_error("conditions failed");
    }
    void execAnimation() { journal().push_back(node().name() + ".execAnimation"); }
    bool throwInConditions = false;
    static void bind(engine::ClassBinder<Probe>& b) {
        // The strings are the names the methods are found by, so they must match the spelling the
        // callers use, whatever the C++ methods are called.
        b.method("Init", &Probe::Init).method("getConditions", &Probe::getConditions).method("execAnimation",
                                                                                             &Probe::execAnimation);
    }
};

// A behaviour whose public Init takes no argument: the hand-over fails on it.
class NoArgInit : public engine::Component {
public:
    void Init() { journal().push_back(node().name() + ".Init()"); }
    static void bind(engine::ClassBinder<NoArgInit>& b) { b.method("Init", &NoArgInit::Init); }
};

// A pickup's behaviour offering `DeleteObjects` as a property.
class Deleter : public engine::Component {
public:
    std::vector<engine::Weak<engine::Node>> list;
    bool none = false;
    engine::Value getDeleteObjects() const {
        // With none set, the property yields a default-constructed Value. That is a different case
        // from an empty list, which still returns a Value built from a List with no elements.
        if (none) return {};
        engine::Value::List values;
        for (auto& n : list) values.emplace_back(n);
        return values;
    }
    // Logs how many entries the list holds, counting weak references whose node is already gone.
    // With two entries on a node named "key" the journal gets "key.OptionalTask(2)".
    void OptionalTask() { journal().push_back(node().name() + ".OptionalTask(" + std::to_string(list.size()) + ")"); }
    static void bind(engine::ClassBinder<Deleter>& b) {
        b.property("DeleteObjects", &Deleter::getDeleteObjects).method("OptionalTask", &Deleter::OptionalTask);
    }
};

// The same list as a scene field only: a field is never read as the property.
class DeleteField : public engine::Component {
public:
    std::vector<engine::Weak<engine::Node>> DeleteObjects;
    static void bind(engine::ClassBinder<DeleteField>& b) { b.field("DeleteObjects", &DeleteField::DeleteObjects); }
};

// A component whose type is named like the tapped object "b_clock".
class GimmickClock : public engine::Component {
public:
    // The prefix is fixed text, not the node's name as in the other doubles, so the entry shows
    // which type was reached and not which object carried it.
    void Gimmick() { journal().push_back("b_clock.Gimmick"); }
    static void bind(engine::ClassBinder<GimmickClock>& b) { b.method("Gimmick", &GimmickClock::Gimmick); }
};

// Runs for every Room constructed, so it is repeated many times in one test process.
inline void register_types() {
    engine::register_engine_types();
    engine::register_data_types();
    register_game_types();
    engine::register_type<Probe>("Probe");
    engine::register_type<NoArgInit>("NoArgInit");
    engine::register_type<Deleter>("Deleter");
    engine::register_type<DeleteField>("DeleteField");
    // The registered name differs from the C++ class name on purpose: lookup by the string
    // "b_clock" has to arrive at GimmickClock.
    engine::register_type<GimmickClock>("b_clock");
}

// Records the pager's and the window stack's notices.
struct RecordingDelegate : ScreenDelegate, UpwinDelegate {
    // Both delegate interfaces write into this one list, so page moves and window pushes keep
    // their relative order. The controller argument is dropped; a page notice keeps only its
    // index, as in "begin 2".
    std::vector<std::string> notices;
    void OnBeginTransMove(ScreenController&, int index) override { notices.push_back("begin " + std::to_string(index)); }
    void OnEndTransMove(ScreenController&, int index) override { notices.push_back("end " + std::to_string(index)); }
    void OnBeginPush(UpwinController&) override { notices.push_back("beginPush"); }
    void OnCompletePush(UpwinController&) override { notices.push_back("completePush"); }
    void OnFailedPush(UpwinController&) override { notices.push_back("failedPush"); }
    void OnBeginPop(UpwinController&) override { notices.push_back("beginPop"); }
    void OnCompletePop(UpwinController&) override { notices.push_back("completePop"); }
    void OnFailedPop(UpwinController&) override { notices.push_back("failedPop"); }
    void clear() { notices.clear(); }
};

// Tests fill this by position, so the field order is part of its use: name, stat, section, action.
struct Row {
    std::string name, stat, section, action;
};

// Returns the child names in child order, which lets a test compare a whole layer with one
// expected list. The parent must not be null; a node without children gives an empty vector.
inline std::vector<std::string> names(const engine::Node* parent) {
    std::vector<std::string> out;
    for (engine::Node* child : parent->children()) out.push_back(child->name());
    return out;
}

// Owns the test engine and keeps raw pointers to nodes and components living in its tree. Those
// pointers are for access only; Room never deletes them.
class Room {
public:
    // Each letter is both a wall's node name and its key in the maps below. Loops walk the string
    // up to its terminating zero.
    static constexpr const char* Walls = "ABCDEFG";

    explicit Room(const std::string& tag = "screens") : eng(tag) {
        register_types();
        // Drops the calls left by an earlier test. Since the journal is shared, constructing a
        // second Room also wipes what the first one has logged.
        journal().clear();
        engine::add_engine_systems(*eng);
        auto& t = tree();

        controller = t.create_node("Controller");
        utili = t.create_node("Utili");
        db = t.create_node("DB Manager", utili);
        sqlite = db->add_component<engine::SqliteManager>();
        query = db->add_component<QueryManager>();
        query->dbManager = sqlite;
        auto& database = sqlite->connection();
        // The tables have to exist before addRow() can insert, so they are made here and not in
        // build().
        database.create_table<ObjectDataSource>();
        database.create_table<ProgressDataSource>();

        ui = t.create_node("UI");
        itembox = t.create_node("Itembox", ui);
        // slots[i] is the node "box" + i, from box0 to box11, each with its image at half alpha.
        for (int i = 0; i < 12; ++i) {
            engine::Node* slot = t.create_node("box" + std::to_string(i), itembox);
            slot->add_component<engine::Image>()->set_alpha(0.5f);
            slots.push_back(slot);
        }
        upwindow = t.create_node("UpWindow", ui);
        show = t.create_node("Show", upwindow);
        hiddens = t.create_node("Hiddens", upwindow);
        // Every wall gets its own container under Hiddens: containers['B'] is the node "WinB",
        // where window('B', ...) puts its windows.
        for (const char* w = Walls; *w; ++w) containers[*w] = t.create_node(std::string("Win") + *w, hiddens);
        back = t.create_node("Back", upwindow);
        back->add_component<engine::Button>();
        upitem = t.create_node("UpItem", ui);
        // UpItem has children named Show and Hiddens just as UpWindow does, so the bare name does
        // not tell the two pairs apart; use the members instead.
        itemShow = t.create_node("Show", upitem);
        itemHiddens = t.create_node("Hiddens", upitem);
        itemClose = t.create_node("Close", upitem);
        itemClose->add_component<engine::Button>();

        screen = t.create_node("Screen");
        content = t.create_node("Content", screen);
        // Walls are created in letter order, so wall A is child 0 of Content and wall G is child
        // 6. build() fills the pager's settings in the same order.
        for (const char* w = Walls; *w; ++w) walls[*w] = t.create_node(std::string(1, *w), content);
        evacuation = t.create_node("Evacuation", screen);
        auto* scroll = screen->add_component<engine::ScrollRect>();
        scroll->content = content;
        snap = screen->add_component<engine::ScrollSnap>();

        iconStore = t.create_node("IconStore");
        deny = t.create_node("DenyScreen");
        left = t.create_node("LeftBtn");
        right = t.create_node("RightBtn");
        bottom = t.create_node("BottomBtn");
        blokerNode = t.create_node("Bloker");
        bloker = blokerNode->add_component<Bloker>();
        // The component is attached first and the node then switched off, so the scene begins with
        // Bloker present but inactive.
        blokerNode->set_active(false);
    }

    engine::SceneTree& tree() { return eng->tree(); }
    engine::Database& database() { return sqlite->connection(); }

    void addRow(const Row& r) {
        // The four placeholders are bound in the order name, stat, section, action, so values may
        // contain quotes without breaking the statement.
        database().execute(
            "INSERT INTO ObjectDataSource (name_jp, name, stat, section_data, action_data, trigger_data) "
            "VALUES ('', ?, ?, ?, ?, '')",
            r.name, r.stat, r.section, r.action);
    }
    void addRows(const std::vector<Row>& rows) {
        engine::Transaction transaction(database());
        for (const Row& r : rows) addRow(r);
        // Reached only when every insert succeeded; an exception from addRow() leaves the loop
        // before the commit.
        transaction.commit();
    }
    // Reads through QueryManager and not by direct SQL, so a test sees the value by the same route
    // as game code.
    std::string stat(const std::string& key) { return query->GetObjectData(key); }

    // A window of wall `wall`, optionally with named children.
    engine::Node* window(char wall, const std::string& name, const std::vector<std::string>& children = {}) {
        // The letter must be one of A to G. For any other, operator[] would add an entry with a
        // null parent.
        engine::Node* w = tree().create_node(name, containers[wall]);
        for (auto& c : children) tree().create_node(c, w);
        return w;
    }
    engine::Node* icon(const std::string& item) {
        engine::Node* n = tree().create_node(item, iconStore);
        n->add_component<engine::Image>();
        n->add_component<engine::Button>();
        return n;
    }
    engine::Node* closeUp(const std::string& item, const std::vector<std::string>& children = {}) {
        // Goes under UpItem's Hiddens, not the UpWindow layer that window() fills.
        engine::Node* n = tree().create_node(item, itemHiddens);
        for (auto& c : children) tree().create_node(c, n);
        return n;
    }

    // Adds the controllers and walls that a test asks for and wires their
    // injected fields; nothing starts before the next frame.
    void build(const std::string& wallLetters = "ABCDEFG", bool withControllers = true) {
        auto& t = tree();
        // When this is false the four controller pointers stay null, and the walls added below are
        // wired with those nulls.
        if (withControllers) {
            sc = t.create_node("ScreenController", controller)->add_component<ScreenController>();
            upwin = t.create_node("UpwinController", controller)->add_component<UpwinController>();
            upitemc = t.create_node("UpitemController", controller)->add_component<UpitemController>();
            items = t.create_node("ItemController", controller)->add_component<ItemController>();
            // All four controllers must exist by now, because wire() and wireWall() copy the
            // current member pointers. Called earlier, they would hand out nulls that nothing
            // refreshes later.
            wire(*sc);
            upwin->screenController = sc;
            upwin->UpWindow = upwindow;
            upwin->UpItem = upitem;
            upwin->upwinDelegate = &delegate;
            // UpitemController takes the same fields as a wall, so the wall wiring serves it too;
            // its own upitemController then points to itself.
            wireWall(*upitemc);
            items->queryManager = query;
            items->Hiddenbox = iconStore;
            items->itemFocusOnSprite = "focus_on";
            items->itemFocusOffSprite = "focus_off";
            // All seven walls are listed whatever wallLetters says. After build("AB") the pager
            // still has seven entries, but only A and B carry a behaviour.
            for (const char* w = Walls; *w; ++w) sc->settings.push_back({walls[*w], std::string(1, *w), ""});
        }
        for (char w : wallLetters) addWall(w);
    }

    // Adds the behaviour for one letter and wires it at once, so the controllers should be in
    // place first. Only A to G have a node to attach to; G is handled by the default branch.
    ABCDEFG* addWall(char w) {
        ABCDEFG* wall = nullptr;
        engine::Node* n = walls[w];
        switch (w) {
            case 'A': wall = n->add_component<A>(); break;
            case 'B': wall = n->add_component<B>(); break;
            case 'C': wall = n->add_component<C>(); break;
            case 'D': wall = n->add_component<D>(); break;
            case 'E': wall = n->add_component<E>(); break;
            case 'F': wall = n->add_component<F>(); break;
            default: wall = n->add_component<G>(); break;
        }
        wireWall(*wall);
        // Keeps the latest behaviour per letter: adding the same wall twice leaves two components
        // on the node but only the second in this map.
        wallBehaviours[w] = wall;
        return wall;
    }

    void wire(ScreenController& s) {
        s.itemController = items;
        s.upwinController = upwin;
        s.upitemController = upitemc;
        // The pager also carries the screenController field that walls have, and here it refers to
        // itself.
        s.screenController = &s;
        s.Screen = screen;
        s.UpWindow = upwindow;
        s.UpItem = upitem;
        s.DenyScreen = deny;
        s.LeftBtn = left;
        s.RightBtn = right;
        s.BottomBtn = bottom;
        s.screenDelegate = &delegate;
    }

    void wireWall(ABCDEFG& w) {
        w.itemController = items;
        w.upwinController = upwin;
        w.upitemController = upitemc;
        w.screenController = sc;
        w.Screen = screen;
        w.UpWindow = upwindow;
        w.UpItem = upitem;
        // Walls get the query manager, which wire() does not set on the pager; the edge buttons,
        // DenyScreen and the delegate go to the pager alone.
        w.queryManager = query;
    }

    // A press on `target`'s triggers; the pointer's hit object is `hit`
    // (the target itself unless a child graphic took the ray).
    static void press(engine::Node* target, engine::Node* hit = nullptr) {
        engine::PointerEvent e;
        // For press(wall, clock) both hit fields are clock while the handler stays wall. With one
        // argument all three are the target.
        e.raw_hit = hit ? hit : target;
        e.press_raw_hit = e.raw_hit;
        e.handler = target;
        // Calls the triggers directly, with no ray cast or event system between, and sends only
        // the pointer-down. A target without an EventTrigger does nothing.
        for (auto* trigger : target->get_components<engine::EventTrigger>()) trigger->on_pointer_down(e);
    }
    static size_t triggers(const engine::Node* n) { return n->get_components<engine::EventTrigger>().size(); }

    void frames(int n = 1) { eng.frames(n); }
    void seconds(double s) { eng.seconds(s); }

    testing_support::TestEngine eng;
    RecordingDelegate delegate;
    // These have no initial value here; the constructor assigns each one.
    engine::Node *controller, *utili, *db, *ui, *itembox, *upwindow, *show, *hiddens, *back, *upitem, *itemShow,
        *itemHiddens, *itemClose, *screen, *content, *evacuation, *iconStore, *deny, *left, *right, *bottom,
        *blokerNode;
    std::vector<engine::Node*> slots;
    std::map<char, engine::Node*> containers, walls;
    // Holds only walls that addWall() has handled, unlike walls, which has all seven nodes from
    // the start.
    std::map<char, ABCDEFG*> wallBehaviours;
    engine::SqliteManager* sqlite;
    QueryManager* query;
    engine::ScrollSnap* snap;
    Bloker* bloker;
    // Null until build() runs with controllers, so a test must not use these four before that.
    ScreenController* sc = nullptr;
    UpwinController* upwin = nullptr;
    UpitemController* upitemc = nullptr;
    ItemController* items = nullptr;
};

}  // namespace screens_test
