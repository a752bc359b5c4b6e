/*
 * Checks the layer that shows an item's close-up. Close-ups rest under one node, open moves the
 * wanted one to the shown node, and opening another or closing puts it back. Names tie the parts
 * together: a child named like a data row becomes a tap target, and its action either takes the
 * item or opens a window above the layer. SetUp runs the first frame and keeps its log and journal
 * apart, so tests can look at the start or at their own effects.
 */
#include "engine/core/log.h"
#include "tests/game/screens_fixture.h"

using namespace screens_test;

namespace {

class ItemCloseUpTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Only the bottle reads AVAILABLE, so it is the one item carried, and restored, at the
        // start.
        room.addRows({{"item_bottle", "AVAILABLE", "B", "Get"},
                      {"item_wood_box", "NOT_AVAILABLE", "B", "Get"},
                      {"item_scale_parts_2", "NOT_AVAILABLE", "B", "Get"},
                      {"item_note", "NOT_AVAILABLE", "C", "Get"},
                      {"c_case", "NOT_OPEN", "C", "Win"}});
        // The close-up has one child with a data row and one, label, without, to show that just
        // the former is wired for taps.
        room.closeUp("item_bottle", {"item_note", "label"})->add_component<Probe>();
        room.closeUp("item_wood_box");
        room.closeUp("item_wood_box_unlock", {"item_scale_parts_2", "c_case"});
        room.closeUp("item_note");
        room.icon("item_note");
        room.icon("item_scale_parts_2");
        // The same window name exists on walls A and C, so a test can tell that the one from the
        // wall in view was taken.
        room.window('A', "w_c_case");
        room.window('C', "w_c_case");
        room.build("AC");
        // Captures the first frame only; the lines are copied out because the capture ends with
        // this function.
        engine::LogCapture start;
        room.frames(1);
        startLogs = start.lines();
        room.upwin->setCurrentScreen("A");
        // Set aside and then cleared, so that a test comparing the journal sees only what it
        // caused itself.
        startJournal = journal();
        journal().clear();
    }
    UpitemController& layer() { return *room.upitemc; }
    engine::Node* hidden(const std::string& name) { return room.itemHiddens->find_child(name); }
    Room room{"upitem"};
    std::vector<engine::LogLine> startLogs;
    std::vector<std::string> startJournal;
};

TEST_F(ItemCloseUpTest, StartBindsItsChildrenHidesTheLayerAndRestoresTheCarriedItems) {
    EXPECT_EQ(layer().Show.get(), room.itemShow);
    EXPECT_EQ(layer().Hiddens.get(), room.itemHiddens);
    EXPECT_EQ(layer().Close.get(), room.itemClose);
    EXPECT_FALSE(room.upitem->active_self());
    ASSERT_TRUE(layer().sourceStore);
    EXPECT_EQ(layer().sourceStore->size(), 5u);  // every row, whatever its wall
    EXPECT_EQ(startJournal, (std::vector<std::string>{"item_bottle.Init(AVAILABLE)"}));
}

TEST_F(ItemCloseUpTest, TapTargetsInsideTheCloseUpsOfPickupsAreWired) {
    EXPECT_EQ(Room::triggers(hidden("item_bottle")->find_child("item_note")), 1u);
    EXPECT_EQ(Room::triggers(hidden("item_bottle")->find_child("label")), 0u);
    EXPECT_EQ(Room::triggers(hidden("item_wood_box_unlock")->find_child("item_scale_parts_2")), 1u);
    EXPECT_EQ(Room::triggers(hidden("item_wood_box_unlock")->find_child("c_case")), 1u);
    // The log line says that no item_note_unlock was found under Hiddens. The note has a close-up
    // but no unlock variant, and this must be reported exactly once.
    int missing = 0;
    for (auto& line : startLogs)
        missing += line.text.find("「Hiddens」配下に「item_note_unlock」というオブジェクトは存在しませんでした。") != std::string::npos;
    EXPECT_EQ(missing, 1);
}

TEST_F(ItemCloseUpTest, OpeningAnotherCloseUpPutsTheShownOneBackFirst) {
    layer().open("item_bottle");
    EXPECT_TRUE(room.upitem->active_self());
    EXPECT_EQ(names(room.itemShow), (std::vector<std::string>{"item_bottle"}));
    layer().open("item_note");
    EXPECT_EQ(names(room.itemShow), (std::vector<std::string>{"item_note"}));
    // The bottle's close-up was moved back and not destroyed, so it can be opened again.
    EXPECT_NE(hidden("item_bottle"), nullptr);
    EXPECT_EQ(layer().currentObjectName, "item_note");

    engine::LogCapture logs;
    // Opening the key that is already shown is reported in the log and leaves the shown close-up
    // where it is.
    layer().open("item_note");
    EXPECT_TRUE(logs.contains("（例外）このアイテム名はすでにopenしています。"));
    EXPECT_EQ(names(room.itemShow), (std::vector<std::string>{"item_note"}));

    room.itemClose->get_component<engine::Button>()->click();
    EXPECT_FALSE(room.upitem->active_self());
    EXPECT_TRUE(names(room.itemShow).empty());
    EXPECT_EQ(layer().currentObjectName, "");
}

TEST_F(ItemCloseUpTest, OpeningAKeyWithoutACloseUpShowsAnEmptyLayer) {
    layer().open("item_unknown");
    EXPECT_TRUE(room.upitem->active_self());
    EXPECT_TRUE(names(room.itemShow).empty());
    // The key is remembered although nothing was found to show.
    EXPECT_EQ(layer().currentObjectName, "item_unknown");
}

TEST_F(ItemCloseUpTest, RenameSwapsOnlyWhenBothCloseUpsExist) {
    // There is no close-up called item_missing, so the existing one must keep its name.
    layer().rename("item_wood_box_unlock", "item_missing");
    EXPECT_NE(hidden("item_wood_box_unlock"), nullptr);
    // The plain close-up becomes item_wood_box_backup and the unlock one takes over its name.
    // Opening item_wood_box then shows item_scale_parts_2, a child that only the unlock variant
    // was given.
    layer().rename("item_wood_box_unlock", "item_wood_box");
    EXPECT_NE(hidden("item_wood_box_backup"), nullptr);
    EXPECT_EQ(hidden("item_wood_box_unlock"), nullptr);
    layer().open("item_wood_box");
    EXPECT_NE(room.itemShow->find_child("item_wood_box")->find_child("item_scale_parts_2"), nullptr);
}

TEST_F(ItemCloseUpTest, GetRunsEveryOptionalTaskThenTakesTheItemWithTheLastList) {
    layer().open("item_bottle");
    engine::Node* note = room.itemShow->find_child("item_bottle")->find_child("item_note");
    engine::Weak<engine::Node> first = room.tree().create_node("first");
    engine::Weak<engine::Node> second = room.tree().create_node("second");
    auto* a = note->add_component<Deleter>();
    a->list = {first};
    auto* b = note->add_component<Deleter>();
    // This list names both nodes while the first task's names just one. Both being gone afterwards
    // fits the last list being used; the first list alone would leave second alive.
    b->list = {second, first};
    Room::press(note);
    room.frames(1);
    EXPECT_EQ(journal(), (std::vector<std::string>{"item_note.OptionalTask(1)", "item_note.OptionalTask(2)"}));
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    EXPECT_EQ(names(room.slots[0]), (std::vector<std::string>{"item_note"}));
    // The taken item's own close-up replaces this one.
    EXPECT_EQ(layer().currentObjectName, "item_note");
    EXPECT_EQ(room.stat("item_note"), "AVAILABLE");
}

TEST_F(ItemCloseUpTest, WinOpensTheWindowOverTheCloseUp) {
    // The case is a child of the unlock variant, so that one has to take the plain name before it
    // can be opened under it.
    layer().rename("item_wood_box_unlock", "item_wood_box");
    layer().open("item_wood_box");
    Room::press(room.itemShow->find_child("item_wood_box")->find_child("c_case"));
    // The row of c_case has the action Win, and the window opened for it bears the same name with
    // w_ in front.
    EXPECT_EQ(room.upwin->LIFO, (std::vector<std::string>{"w_c_case"}));
    EXPECT_EQ(names(room.show), (std::vector<std::string>{"w_c_case"}));
    // Taken from the wall in view (A), the window layer now in front.
    EXPECT_EQ(room.containers['A']->find_child("w_c_case"), nullptr);
    EXPECT_GT(room.upwindow->sibling_index(), room.upitem->sibling_index());
}

}  // namespace
