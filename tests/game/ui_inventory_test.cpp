/*
 * Exercises picking up, tapping and consuming items. ItemGet moves an icon from the store to a
 * free slot, ItemUse steps a slot through select, open and clear, and ItemUsed takes the icon out
 * again. The tests compare the slot nodes, the focus sprites, the selected object, the close-up
 * layer and the state stored for each item. The room must be filled and built first, and a frame
 * must run before the controller is ready. The later tests build their own rooms to look at the
 * tutorials and the start queue.
 */
#include "engine/core/log.h"
#include "engine/routine/scheduler.h"
#include "game/flow/preference_keys.h"
#include "tests/game/screens_fixture.h"

using namespace screens_test;

namespace {

// Picked up in this order, the items fill the slots from the left: cork at index 0, bottle at 1,
// cloth at 2, letter at 3.
const std::vector<std::string> Items = {"item_cork", "item_bottle", "item_cloth", "item_letter"};

class InventoryTest : public ::testing::Test {
protected:
    // Rows, icons and close-ups are added before build, and the frame after it lets the controller
    // start.
    void SetUp() override {
        std::vector<Row> rows;
        for (auto& item : Items) {
            rows.push_back({item, "NOT_AVAILABLE", "A", "Get"});
            room.icon(item);
            room.closeUp(item);
        }
        // Kept out of Items because its row already reads USED and it has no close-up.
        rows.push_back({"item_used", "USED", "A", "Get"});
        room.addRows(rows);
        room.icon("item_used");
        room.build("");
        room.frames(1);
    }
    ItemController& items() { return *room.items; }
    // Finds an icon wherever it sits now, in a slot or still in the store, and gives null when it
    // is in neither. Slots are searched first, so a carried copy wins over one of the same name in
    // the store.
    engine::Node* icon(const std::string& item) {
        for (engine::Node* slot : room.slots)
            if (engine::Node* n = slot->find_child(item)) return n;
        return room.iconStore->find_child(item);
    }
    // Takes a zero-based index from 0 to 11, while the state pairs count from one: slot 0 goes
    // with isItem1_Stat.
    std::string sprite(int slot) { return room.slots[static_cast<size_t>(slot)]->get_component<engine::Image>()->sprite; }
    Room room{"inventory"};
};

TEST_F(InventoryTest, StartWiresTheSlotsAndIsReady) {
    EXPECT_TRUE(items().isCompleteInit);
    ASSERT_EQ(items().ItemBoxs.size(), 12u);
    EXPECT_EQ(items().ItemBoxs[11].get(), room.slots[11]);
    EXPECT_EQ(sprite(0), "focus_off");
    EXPECT_EQ(items().upitemcontroller.get(), room.upitemc);
    EXPECT_EQ(items().screencontroller.get(), room.sc);
}

TEST_F(InventoryTest, RestoredItemsFillTheSlotsInCallOrderWithoutSelectionOrWrites) {
    room.query->UpdObjectData("item_cloth", "AVAILABLE");
    // std::in_place makes a list that is present but empty, which is not the same as the
    // std::nullopt the tutorial tests pass. With false as the last argument the icon takes a slot
    // but is neither selected nor opened.
    for (auto item : {"item_cloth", "item_cork", "item_letter"}) items().ItemGet(item, ItemController::DeleteList{std::in_place}, false);
    EXPECT_EQ(names(room.slots[0]), (std::vector<std::string>{"item_cloth"}));
    EXPECT_EQ(names(room.slots[1]), (std::vector<std::string>{"item_cork"}));
    EXPECT_EQ(names(room.slots[2]), (std::vector<std::string>{"item_letter"}));
    EXPECT_EQ(room.slots[0]->get_component<engine::Image>()->alpha(), 1.f);
    EXPECT_FALSE(items().ItemFocusObj);
    EXPECT_FALSE(room.upitem->active_self());
    EXPECT_EQ(room.stat("item_cloth"), "AVAILABLE");
    // The temporary objects made for the names are gone after the frame.
    room.frames(1);
    int strays = 0;
    // A stray would be a node of that name with no parent; the icon in its slot has one and is not
    // counted.
    room.tree().walk([&](engine::Node& n) { strays += n.parent() == nullptr && n.name() == "item_cork"; }, false);
    EXPECT_EQ(strays, 0);
}

TEST_F(InventoryTest, APickupSelectsTheItemAndOpensItsCloseUpButLeavesTheSlotPairAlone) {
    items().ItemGet("item_cork", ItemController::DeleteList{std::in_place}, true);
    engine::Node* cork = icon("item_cork");
    EXPECT_EQ(cork->parent(), room.slots[0]);
    EXPECT_EQ(sprite(0), "focus_on");
    EXPECT_EQ(items().ItemFocusObj.get(), cork);
    EXPECT_EQ(room.upitemc->currentObjectName, "item_cork");
    EXPECT_TRUE(room.upitem->active_self());
    EXPECT_EQ(room.stat("item_cork"), "AVAILABLE");
    // The pair reads as selected, then open. A pickup selects the item and opens its close-up
    // without touching the pair, so the first tap afterwards counts as a fresh selection.
    EXPECT_EQ(items().isItem1_Stat, (ItemController::SlotStat{false, false}));

    // Closed first, so that the inactive layer seen after the first tap shows that selecting does
    // not open anything.
    room.upitemc->close();
    // Select, open, clear: three taps on the slot's icon.
    cork->get_component<engine::Button>()->click();
    EXPECT_EQ(items().isItem1_Stat, (ItemController::SlotStat{true, false}));
    EXPECT_EQ(items().ItemFocusObj.get(), cork);
    EXPECT_FALSE(room.upitem->active_self());
    items().ItemUse(cork);
    EXPECT_EQ(items().isItem1_Stat, (ItemController::SlotStat{false, true}));
    EXPECT_EQ(room.upitemc->currentObjectName, "item_cork");
    EXPECT_EQ(items().ItemFocusObj.get(), cork);
    EXPECT_EQ(sprite(0), "focus_on");
    items().ItemUse(cork);
    EXPECT_EQ(items().isItem1_Stat, (ItemController::SlotStat{false, false}));
    EXPECT_FALSE(items().ItemFocusObj);
    EXPECT_EQ(sprite(0), "focus_off");
}

TEST_F(InventoryTest, TappingAnotherSlotMovesTheSelection) {
    for (auto& item : Items) items().ItemGet(item, ItemController::DeleteList{std::in_place}, false);
    // This sets the cloth's pair to true, false. The tap on the letter then has to reset that pair
    // as well as set its own, or two slots would look selected.
    items().ItemUse(icon("item_cloth"));  // box2
    items().ItemUse(icon("item_letter"));  // box3
    EXPECT_EQ(items().isItem3_Stat, (ItemController::SlotStat{false, false}));
    EXPECT_EQ(items().isItem4_Stat, (ItemController::SlotStat{true, false}));
    EXPECT_EQ(sprite(2), "focus_off");
    EXPECT_EQ(sprite(3), "focus_on");
    EXPECT_EQ(items().ItemFocusObj.get(), icon("item_letter"));
}

TEST_F(InventoryTest, AConsumedSlotIsFreeInTheSameFrameAndTheSelectionGoesAtItsEnd) {
    items().ItemGet("item_cork", ItemController::DeleteList{std::in_place}, true);
    // A weak reference, because the icon is destroyed when the frame ends and a raw pointer could
    // not show that.
    engine::Weak<engine::Node> cork = icon("item_cork");
    items().ItemUsed(cork.get());
    // Lands in slot 0 with no frame in between, so the slot has to let go of the cork before the
    // cork itself is destroyed.
    items().ItemGet("item_cloth", ItemController::DeleteList{std::in_place}, false);
    EXPECT_EQ(names(room.slots[0]), (std::vector<std::string>{"item_cloth"}));
    EXPECT_TRUE(cork);  // the caller still sees the icon in this frame
    EXPECT_EQ(items().ItemFocusObj.get(), cork.get());
    for (int i = 0; i < 12; ++i) EXPECT_EQ(sprite(i), "focus_off");
    room.frames(1);
    EXPECT_FALSE(cork);
    EXPECT_FALSE(items().ItemFocusObj);
}

// A behaviour may destroy an open item's icon itself (not through ItemUsed):
// the next item in that slot still opens its close-up on the second tap.
TEST_F(InventoryTest, AnItemInASlotWhoseIconWasDestroyedStartsUnselected) {
    items().ItemGet("item_cork", ItemController::DeleteList{std::in_place}, false);
    engine::Node* cork = icon("item_cork");
    items().ItemUse(cork);
    items().ItemUse(cork);
    ASSERT_EQ(items().isItem1_Stat, (ItemController::SlotStat{false, true}));
    room.upitemc->close();
    // Detaching the icon by hand empties slot 0 without telling the controller, whose pair for
    // that slot was last seen as false, true.
    cork->set_parent(nullptr);
    room.tree().destroy(cork);
    room.frames(1);

    items().ItemGet("item_bottle", ItemController::DeleteList{std::in_place}, false);
    // Were the cork's false, true kept, the bottle's first tap would count as a third one and
    // clear the pair, and the second would merely select. The close-up would then not open on the
    // second tap.
    EXPECT_EQ(items().isItem1_Stat, (ItemController::SlotStat{false, false}));
    items().ItemUse(icon("item_bottle"));
    items().ItemUse(icon("item_bottle"));
    EXPECT_EQ(room.upitemc->currentObjectName, "item_bottle");
}

TEST_F(InventoryTest, ConsumingNothingOrAnIconOutsideTheSlotsChangesNothing) {
    items().ItemGet("item_cork", ItemController::DeleteList{std::in_place}, false);
    items().ItemUse(icon("item_cork"));
    engine::LogCapture logs;
    items().ItemUsed(nullptr);
    // The bottle was never picked up, so its icon is still in the store and belongs to no slot.
    items().ItemUsed(room.iconStore->find_child("item_bottle"));
    room.frames(1);
    EXPECT_NE(room.iconStore->find_child("item_bottle"), nullptr);
    EXPECT_EQ(items().isItem1_Stat, (ItemController::SlotStat{true, false}));
    // One log entry for the null call and one for the icon outside the slots.
    EXPECT_EQ(logs.count("ItemController/ItemUsed"), 2u);
}

TEST_F(InventoryTest, APickupWithoutAnIconStillWritesTheStateAndRemovesTheListedObjects) {
    items().ItemGet("item_cork", ItemController::DeleteList{std::in_place}, false);
    engine::Weak<engine::Node> copy = room.tree().create_node("item_cork_obj");
    engine::LogCapture logs;
    // The cork's icon already sits in a slot: the store has none left.
    room.query->UpdObjectData("item_cork", "NOT_AVAILABLE");
    // The state was set back just before, so AVAILABLE afterwards proves that this call wrote it
    // even though it found no icon to move.
    items().ItemGet("item_cork", ItemController::DeleteList{{copy}}, true);
    room.frames(1);
    EXPECT_TRUE(logs.contains(engine::LogLevel::Warning, "item_cork"));
    EXPECT_EQ(room.stat("item_cork"), "AVAILABLE");
    EXPECT_FALSE(copy);
    EXPECT_EQ(room.slots[1]->child_count(), 0u);
}

TEST_F(InventoryTest, AFullInventoryKeepsTheIconInTheStoreButStillTakesTheItem) {
    // Twelve icons share one name, and each pickup takes another of them from the store until no
    // slot is free.
    for (int i = 0; i < 12; ++i) room.icon("filler");
    for (int i = 0; i < 12; ++i) items().ItemGet("filler", ItemController::DeleteList{std::in_place}, false);
    items().ItemGet("item_letter", ItemController::DeleteList{std::in_place}, true);
    EXPECT_EQ(icon("item_letter")->parent(), room.iconStore);
    EXPECT_EQ(room.stat("item_letter"), "AVAILABLE");
    // The selection points at the icon node and not at a slot, so it works for an icon that stayed
    // in the store.
    EXPECT_EQ(items().ItemFocusObj.get(), icon("item_letter"));
    EXPECT_EQ(room.upitemc->currentObjectName, "item_letter");
}

TEST_F(InventoryTest, OnlyAnItemInTheWorldIsMarkedCarried) {
    // The last argument is true, which writes AVAILABLE for an item that reads NOT_AVAILABLE; a
    // row that reads USED must stay as it is.
    items().ItemGet("item_used", ItemController::DeleteList{std::in_place}, true);
    EXPECT_EQ(room.stat("item_used"), "USED");
}

TEST_F(InventoryTest, APickupTakesTheArrowHandlersAway) {
    // Switched on first, so that the false below is the work of ItemGet.
    room.sc->MoveBtnShow();
    items().ItemGet("item_cork", std::nullopt, false);
    EXPECT_FALSE(room.sc->isMoveBtnEnable);
}

TEST(InventoryTutorials, TheIntroComesFirstAndTheBottleTutorialOnlyAfterIt) {
    Room room{"tutorials"};
    room.addRows({{"item_bottle", "NOT_AVAILABLE", "B", "Get"}, {"item_cork", "NOT_AVAILABLE", "A", "Get"}});
    room.icon("item_bottle");
    room.icon("item_cork");
    room.build("");
    room.frames(1);
    ItemController& items = *room.items;
    // Both tutorial fields hold 9 until their tutorial has been shown and 1 afterwards; the stored
    // preference takes the 1 as well.
    ASSERT_EQ(items.isThutorial_syokai, 9);

    // The bottle as the very first pickup: only the intro.
    items.ItemGet("item_bottle", std::nullopt, false);
    // The tutorial runs as a routine and not inside ItemGet, so time has to pass before its flag
    // can be checked.
    room.seconds(0.3);
    EXPECT_EQ(items.isThutorial_syokai, 1);
    EXPECT_EQ(PreferenceKeys::THUTORIAL_SYOKAI.read(), 1);
    EXPECT_EQ(items.isThutorial_bottle, 9);

    // Now the bottle tutorial shows, and the intro does not come again.
    items.ItemUsed(room.slots[0]->child(0));
    // The first icon left with ItemUsed, so the second pickup needs a new one in the store.
    room.icon("item_bottle");
    auto routines = room.eng->scheduler().routine_count();
    items.ItemGet("item_bottle", std::nullopt, false);
    // Exactly one routine more means that the bottle tutorial started and the intro did not start
    // beside it.
    EXPECT_EQ(room.eng->scheduler().routine_count(), routines + 1);
    room.seconds(0.3);
    EXPECT_EQ(items.isThutorial_bottle, 1);
    EXPECT_EQ(PreferenceKeys::THUTORIAL_BOTTLE.read(), 1);
}

TEST(InventoryTutorials, PickupsWhileTheIntroIsPendingStartNoSecondOne) {
    Room room{"tutorials-pending"};
    room.addRows({{"item_cork", "NOT_AVAILABLE", "A", "Get"}, {"item_cloth", "NOT_AVAILABLE", "A", "Get"}});
    room.icon("item_cork");
    room.icon("item_cloth");
    room.build("");
    room.frames(1);
    auto before = room.eng->scheduler().routine_count();
    // No frame runs between the two pickups, so the intro begun by the first is still pending when
    // the second arrives.
    room.items->ItemGet("item_cork", std::nullopt, false);
    room.items->ItemGet("item_cloth", std::nullopt, false);
    EXPECT_EQ(room.eng->scheduler().routine_count(), before + 1);
    room.seconds(0.3);
    EXPECT_EQ(room.items->isThutorial_syokai, 1);
}

TEST(InventoryQueue, ActionsQueuedBeforeStartRunOnceWhenItIsReady) {
    Room room{"inventory-queue"};
    room.build("");
    int calls = 0;
    // No frame has run yet, so the controller is not ready and the action has to wait in the
    // queue.
    room.items->AddCompleteInitItem("restore", [&] { ++calls; });
    room.items->AddCompleteInitItem("restore", [&] { calls += 10; });
    room.frames(2);
    // The second action used the same key and was dropped. A total of 10 or 11 would mean that it
    // had replaced or joined the first, and 2 that the first had run again in the second frame.
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(room.items->CompleteInitItems.empty());
}

}  // namespace
