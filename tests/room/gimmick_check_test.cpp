/*
 * Exercises the shared item-use check through a small recording subclass placed on a room built by
 * the fixture. The tests put icons into inventory slots, point ItemFocusObj at one of them or at
 * nothing, run the check and compare the recorded strings. Each string holds the hook that ran and
 * the icons still lying in the slots at that moment, so the order of consuming and calling is
 * tested along with the choice of hook. The last test enters through a window's button instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "room/bases/w_item_use_common.h"
#include "tests/room/room_fixture.h"

namespace {

using room_test::Room;

// A gimmick that takes the cork and records what its check runs.
class w_g_cork_stand : public w_item_use_common {
public:
    void InitTask(const std::string&) override {}
    // Check compares with this one name and Checks with the list below. The cloth stands in the
    // list alone, so a cloth that is accepted proves the list was read.
    std::string TargetItemName() override { return "item_cork"; }
    std::vector<std::string> TargetItemNames() override { return {"item_cork", "item_cloth"}; }
    void Skip() override { record("Skip"); }
    void Select() override { record("Select"); }
    void NotSelect() override { record("NotSelect"); }
    void Exception() override { record("Exception"); }
    void Dependencies() override {}

    // Walks the slots in order when the hook runs, not afterwards: a Select before the cork is
    // consumed would read "Select | item_bottle item_cork". With all slots empty the bar is left
    // out and the bare hook name remains.
    void record(const std::string& what) {
        std::string icons;
        for (auto& slot : itemController->ItemBoxs)
            for (engine::Node* icon : slot->children()) icons += " " + icon->name();
        calls.push_back(what + (icons.empty() ? "" : " |" + icons));
    }
    void check() { Check(); }
    void checks() { Checks(); }
    void skipFromNowOn() { isSkip = true; }

    std::vector<std::string> calls;
    static void bind(engine::ClassBinder<w_g_cork_stand>& b) { b.inherit<w_item_use_common>(); }
};

// One whose own Check replaces the base's: the window's button must reach it.
class w_g_own_check : public w_g_cork_stand {
public:
    void Check() override { calls.push_back("own Check"); }
    static void bind(engine::ClassBinder<w_g_own_check>& b) { b.inherit<w_g_cork_stand>(); }
};

class GimmickCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::register_type<w_g_cork_stand>("w_g_cork_stand");
        engine::register_type<w_g_own_check>("w_g_own_check");
        gimmick = room.behaviour<w_g_cork_stand>("w_g_cork_stand", room.containers['G']);
    }
    void select(engine::Node* icon) { room.items->ItemFocusObj = icon; }

    Room room;
    w_g_cork_stand* gimmick = nullptr;
};

TEST_F(GimmickCheckTest, TheFourOutcomes) {
    room.carry("item_bottle", 0);
    engine::Node* cork = room.carry("item_cork", 1);

    gimmick->check();  // nothing selected
    select(room.slots[0]->child(0));
    gimmick->check();  // another item
    select(cork);
    gimmick->check();  // the right one: consumed before Select, then Skip
    EXPECT_EQ(gimmick->calls,
              (std::vector<std::string>{"Exception | item_bottle item_cork", "NotSelect | item_bottle item_cork",
                                        "Select | item_bottle", "Skip | item_bottle"}));

    gimmick->calls.clear();
    gimmick->skipFromNowOn();
    // The bottle can be fetched from slot 0 again because neither an empty nor a wrong selection
    // consumes anything.
    for (engine::Node* selected : {static_cast<engine::Node*>(nullptr), room.slots[0]->child(0)}) {
        select(selected);
        gimmick->check();
    }
    EXPECT_EQ(gimmick->calls, (std::vector<std::string>{"Skip | item_bottle", "Skip | item_bottle"}))
        << "once skipping, every tap only skips";
}

TEST_F(GimmickCheckTest, TheLastSlotHoldingTheTargetIsConsumed) {
    engine::Node* first = room.carry("item_cork", 2);
    engine::Node* last = room.carry("item_cork", 5);
    // The first cork is selected, yet the one in slot 5 goes: the slots are searched by name and
    // the later match wins.
    select(first);
    gimmick->check();
    EXPECT_EQ(first->parent(), room.slots[2]);
    EXPECT_NE(last->parent(), room.slots[5]);
}

// A selection that is in no slot any more (its slot was emptied): the
// selected icon itself is handed to the inventory, which refuses it, and no
// icon consumed earlier is touched again.
TEST_F(GimmickCheckTest, WithNoSlotHoldingTheTargetTheSelectedIconIsUsed) {
    engine::Node* cork = room.carry("item_cork", 0);
    select(cork);
    gimmick->check();
    // The consumed cork is gone after this frame, so a reference kept from the first check would
    // be stale in the second.
    room.frames(1);

    // It bears the target's name but lies in no slot, so the name matches while the search of the
    // slots finds nothing.
    engine::Node* stray = room.node("item_cork");
    select(stray);
    engine::LogCapture log;
    gimmick->check();
    bool usedTheSelection = false;
    for (auto& line : log.lines())
        usedTheSelection |= line.text.find("ItemController/ItemUsed") != std::string::npos &&
                            line.text.find("item_cork") != std::string::npos;
    EXPECT_TRUE(usedTheSelection) << "the selected icon, not a stale one, went to ItemUsed";
    EXPECT_EQ(gimmick->calls.back(), "Skip");
    EXPECT_EQ(log.count_at_least(engine::LogLevel::Error), 0u);
}

TEST_F(GimmickCheckTest, ChecksTakesAnyNameOfTheList) {
    engine::Node* cloth = room.carry("item_cloth", 3);
    room.carry("item_bottle", 4);
    select(room.slots[4]->child(0));
    gimmick->checks();
    select(cloth);
    gimmick->checks();
    EXPECT_EQ(gimmick->calls, (std::vector<std::string>{"NotSelect | item_cloth item_bottle", "Select | item_bottle",
                                                        "Skip | item_bottle"}));
}

TEST_F(GimmickCheckTest, TheWindowsButtonRunsTheCheckThroughTheVirtualSlot) {
    engine::Node* win = room.window('G', "w_g_own_check");
    win->add_component<engine::Button>();
    // The window is off while the component is added and injected, so that it starts with its
    // dependencies in place and the button already beside it.
    win->set_active(false);
    auto* own = win->add_component<w_g_own_check>();
    room.inject(*own);
    win->set_active(true);
    room.frames(1);
    Room::tap(win);
    // A single entry also shows that the base's check did not run besides the override.
    EXPECT_EQ(own->calls, std::vector<std::string>{"own Check"});
}

}  // namespace
