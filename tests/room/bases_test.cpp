/*
 * Tests the base classes that windows and items of the room are built on, through three small
 * subclasses. The bases derive window, row and item names from the class name, so the subclasses
 * carry names such as w_b_desk_input_box and are registered under them before each test. A test
 * builds nodes and rows in a fresh Room, calls an inherited method and then reads back node names,
 * object lists or database rows. Some calls go through the type registry by name, which works
 * because each subclass binds what its base offers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/reflect/type_registry.h"
#include "room/bases/get_item_common.h"
#include "room/bases/item_common.h"
#include "room/bases/view_swap.h"
#include "room/bases/w_input_box_common.h"
#include "room/bases/w_item_use_common.h"
#include "room/codeentry/input_box.h"
#include "tests/room/room_fixture.h"

namespace {

using room_test::Room;

// A code window with empty hooks. It logs its setConditions call and asks for one condition,
// item_telescope at "USED"; the using lines make inherited methods callable from the tests.
class w_b_desk_input_box : public w_input_box_common {
public:
    void setConditions() override {
        calls.push_back("setConditions");
        conditions.emplace_back("item_telescope", "USED");
    }
    void InitTask(const std::string&) override {}
    void _Inputbox_setup_complete() override {}
    void _Inputbox_success() override {}
    using w_input_box_common::replaceObj;
    using w_input_box_common::replaceWinObj;
    using w_input_box_common::setState;
    std::vector<std::string> calls;
    static void bind(engine::ClassBinder<w_b_desk_input_box>& b) { b.inherit<w_input_box_common>(); }
};

// Has two targets for its writes: setWinState goes to the row named after the class, b_floor, and
// setItemState to the row that TargetItemName returns, item_cloth.
class w_b_floor : public w_item_use_common {
public:
    void InitTask(const std::string&) override {}
    std::string TargetItemName() override { return "item_cloth"; }
    void Skip() override {}
    void Select() override {}
    void NotSelect() override {}
    void Exception() override {}
    void Dependencies() override {}
    using w_item_use_common::setItemState;
    using w_item_use_common::setWinState;
    static void bind(engine::ClassBinder<w_b_floor>& b) { b.inherit<w_item_use_common>(); }
};

class item_telescope : public item_common {
public:
    void InitTask(const std::string&) override {}
    // Opens AddDependence to the tests. The class name matters here: it is the name of the child
    // looked for in the given window.
    void add(WinType type, const std::string& window) { AddDependence(type, window); }
    using item_common::dispose;
    static void bind(engine::ClassBinder<item_telescope>& b) { b.inherit<item_common>(); }
};

class BasesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::register_type<w_b_desk_input_box>("w_b_desk_input_box");
        engine::register_type<w_b_floor>("w_b_floor");
        engine::register_type<item_telescope>("item_telescope");
    }
    Room room;
};

TEST(ViewSwapNames, RemoveAllTakesEveryOccurrence) {
    struct Case {
        const char* text;
        const char* part;
        const char* expected;
    };
    // "w_x_w_y" loses both "w_" and becomes "x_y". In "ww__" the middle pair goes and the rest
    // closes up to "w_", which is not searched again. An empty part leaves the text unchanged.
    for (const Case& c :
         {Case{"w_b_desk_input_box", "w_", "b_desk_input_box"},
          Case{"w_f_wall_switch_input_box", "_input_box", "w_f_wall_switch"}, Case{"w_x_w_y", "w_", "x_y"},
          Case{"ww__", "w_", "w_"}, Case{"item_cork", "w_", "item_cork"}, Case{"abc", "", "abc"}})
        EXPECT_EQ(view_swap::removeAll(c.text, c.part), c.expected) << c.text << " less " << c.part;
}

// The class name less "_input_box" gives "w_b_desk". The listed window of that name gets "_close"
// added, and w_open takes over the free name.
TEST_F(BasesTest, ReplaceWinObjSwapsTheClosedWindowAndTheOpenedView) {
    engine::Node* closed = room.window('B', "w_b_desk");
    engine::Node* opened = room.window('B', "w_b_desk_open");
    auto* box = room.behaviour<w_b_desk_input_box>("w_b_desk_input_box", room.containers['B']);
    box->Delobjctes = {closed};
    box->w_open = opened;
    box->replaceWinObj();
    EXPECT_EQ(closed->name(), "w_b_desk_close");
    EXPECT_EQ(opened->name(), "w_b_desk");
}

TEST_F(BasesTest, ReplaceWithoutAnOpenedViewOnlyRenamesTheListed) {
    engine::Node* closed = room.window('B', "w_b_desk");
    engine::Node* unlisted = room.window('C', "w_b_desk");
    engine::Node* other = room.window('B', "w_b_other");
    auto* box = room.behaviour<w_b_desk_input_box>("w_b_desk_input_box", room.containers['B']);
    // The list holds a node of another name, the matching one and a null entry; the first must
    // keep its name and the null must be passed over.
    box->Delobjctes = {other, closed, nullptr};
    box->replaceWinObj();
    EXPECT_EQ(closed->name(), "w_b_desk_close");
    EXPECT_EQ(unlisted->name(), "w_b_desk") << "only listed objects are renamed";
    EXPECT_EQ(other->name(), "w_b_other");

    // Here the names are given instead of derived: the listed "w_b_other" gets the second name,
    // and the node passed last takes the first.
    box->replaceObj("w_b_other", "w_b_other_old", unlisted);
    EXPECT_EQ(other->name(), "w_b_other_old");
    EXPECT_EQ(unlisted->name(), "w_b_other");
}

// The list mixes a live node, a null entry and a node that is already gone, and dispose runs twice
// in one frame. Entries are weak, so they turn empty while the list keeps its three places.
TEST_F(BasesTest, DisposeDestroysTheLiveListedObjectsAndKeepsTheList) {
    engine::Node* a = room.node("a");
    engine::Node* b = room.node("b");
    engine::Weak<engine::Node> keep = room.node("keep");
    auto* telescope = room.behaviour<item_telescope>("item_telescope");
    telescope->Delobjctes = {a, nullptr, b};
    b->destroy();
    room.frames(1);
    telescope->dispose();
    telescope->dispose();
    room.frames(1);
    EXPECT_FALSE(telescope->Delobjctes[0]) << "a is gone";
    EXPECT_EQ(telescope->Delobjctes.size(), 3u) << "the list is left as it is";
    EXPECT_TRUE(keep) << "unlisted objects stay";
}

TEST_F(BasesTest, StateWritesUseTheClassNameLessEveryW) {
    room.row("b_desk_input_box", "NOT_OPEN");
    room.row("b_floor", "dirty", "clean");
    room.row("item_cloth", "AVAILABLE", "USED");
    auto* box = room.behaviour<w_b_desk_input_box>("w_b_desk_input_box");
    auto* floor = room.behaviour<w_b_floor>("w_b_floor");

    box->setState("OPEN");
    floor->setWinState("clean");
    floor->setItemState("USED");

    EXPECT_EQ(room.stat("b_desk_input_box"), "OPEN");
    EXPECT_EQ(room.openSteps("b_desk_input_box"), 0) << "the write also closes the object's open step";
    EXPECT_EQ(room.stat("b_floor"), "clean");
    EXPECT_EQ(room.stat("item_cloth"), "USED");
}

TEST_F(BasesTest, FirstFrameSetsThePreconditionsAndEvaluatesThem) {
    room.row("item_telescope", "USED");
    engine::Node* win = room.codeWindow('B', "w_b_desk_input_box", 4);
    win->set_active(false);
    auto* box = win->add_component<w_b_desk_input_box>();
    auto* input = win->add_component<InputBox>();
    room.inject(*box);
    room.inject(*input);
    win->set_active(true);
    // Activation alone must not evaluate anything; the flag changes in the first frame, when the
    // conditions have been set and compared with the row.
    EXPECT_FALSE(input->isClearconditions);
    room.frames(1);
    EXPECT_EQ(box->calls, std::vector<std::string>{"setConditions"});
    EXPECT_TRUE(input->isClearconditions);

    // The window stack's call by name re-evaluates against the rows as they are now.
    room.database->execute("UPDATE ObjectDataSource SET stat = 'AVAILABLE' WHERE name = 'item_telescope'");
    // The row has changed from "USED" to "AVAILABLE", so the same condition now fails and the flag
    // must go back to false, not just stay as first set.
    engine::TypeRegistry::instance().call(*box, "getConditions");
    EXPECT_FALSE(input->isClearconditions);
}

// The node has no InputBox to receive the result. Both the direct call and the first frame must
// pass without a warning or an error.
TEST_F(BasesTest, GetConditionsWithoutAnEntryComponentDoesNothing) {
    auto* box = room.behaviour<w_b_desk_input_box>("w_b_desk_input_box");
    engine::LogCapture log;
    box->getConditions();
    room.frames(1);
    EXPECT_EQ(log.count_at_least(engine::LogLevel::Warning), 0u);
}

// Of the four calls just the first adds an entry. Wall A holds a window and a copy with the same
// names, so comparing the node with bag's child proves that the type picks the container.
TEST_F(BasesTest, AddDependenceRegistersTheCopyNamedLikeTheClass) {
    engine::Node* bag = room.window('C', "w_c_bag", {"item_telescope"});
    room.window('C', "w_c_bag_open", {"item_sungrass_case"});
    room.window('A', "w_c_bag", {"item_telescope"});
    auto* telescope = room.behaviour<item_telescope>("item_telescope");

    telescope->add(item_common::WinType::C, "w_c_bag");
    telescope->add(item_common::WinType::C, "w_c_bag_open");          // no copy there
    telescope->add(item_common::WinType::C, "w_c_missing");           // no such window
    telescope->add(static_cast<item_common::WinType>(9), "w_c_bag");  // "Win": no such container

    ASSERT_EQ(telescope->Delobjctes.size(), 1u);
    EXPECT_EQ(telescope->Delobjctes[0].get(), bag->find_child("item_telescope"));
}

TEST_F(BasesTest, PickupListsItselfAtTheFirstFrameAndOffersThePropertyByName) {
    engine::Node* worldCopy = room.node("item_cork_obj");
    auto* pickup = room.behaviour<get_item_common>("item_cork");
    pickup->setDeleteObjects({worldCopy});
    room.frames(1);

    auto& types = engine::TypeRegistry::instance();
    engine::Value list = types.get_property(*pickup, "DeleteObjects");
    ASSERT_TRUE(list.is_list());
    // The node set beforehand stays first and the pickup's own node is appended in the first
    // frame, so the list is read after that frame.
    ASSERT_EQ(list.as_list().size(), 2u);
    EXPECT_EQ(list.as_list()[0].as_node(), worldCopy);
    EXPECT_EQ(list.as_list()[1].as_node(), &pickup->node());

    engine::LogCapture log;
    types.call(*pickup, "OptionalTask");
    EXPECT_TRUE(log.contains("OptionalTask"));
}

}  // namespace
