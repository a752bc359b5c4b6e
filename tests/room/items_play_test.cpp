// The item close-ups on the real play scene, through the program's script
// runner: a room left with items carried and spent comes back as it was on
// every load of the play scene and on every new start of the program on the
// same data folder, and the close-ups that open code boxes open them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/registration.h"
#include "app/script_runner.h"
#include "engine/core/log.h"
#include "engine/data/database.h"
#include "engine/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_tree.h"
#include "tests/room/play_session.h"
#include "tests/support/test_engine.h"

namespace {

// One start of the program on the data folder `data`.
class PlaySession : public room_test::PlaySession {
public:
    using room_test::PlaySession::PlaySession;

    // What each of the twelve slots holds, by name ("" for an empty slot),
    std::vector<std::string> slots() {
        std::vector<std::string> names;
        engine::Node* itembox = ui() ? ui()->find_child("Itembox") : nullptr;
        for (int i = 0; i < 12; ++i) {
            engine::Node* slot = itembox ? itembox->find_child("box" + std::to_string(i)) : nullptr;
            std::string held;
            if (slot)
                for (engine::Node* icon : slot->children())
                    if (!icon->destroy_pending()) held += (held.empty() ? "" : "+") + icon->name();
            names.push_back(held);
        }
        return names;
    }
    // How often the icon is found in the slots and the hidden icon store.
    int icons(const std::string& item) {
        int n = 0;
        auto count = [&](engine::Node* holder) {
            if (holder)
                for (engine::Node* icon : holder->children()) n += icon->name() == item && !icon->destroy_pending();
        };
        engine::Node* itembox = ui() ? ui()->find_child("Itembox") : nullptr;
        if (itembox)
            for (engine::Node* slot : itembox->children()) count(slot);
        count(ui() ? ui()->find_child("HiddenItemBox") : nullptr);
        return n;
    }

private:
    engine::Node* ui() {
        for (engine::Node* root : eng->tree().roots())
            if (root->name() == "UI" && !root->destroy_pending()) return root;
        return nullptr;
    }
};

const char* const ToTheTitle = "frames 3\nexpect-scene TitleScene\n";
const char* const ToTheGame = "load-scene Game\nwait 1\nexpect-scene Game\n";

// A room well on its way, as play leaves it: nine items carried, three
// spent (the note PC on the bag, the cloth on the floor, the goggles in the
// sea), the case and the bag open (their rewards lie in the opened views).
const std::map<std::string, std::string> LeftRoom = {
    {"c_case_input_box", "OPEN"},   {"c_bag_input_box", "OPEN"},     {"item_cork", "AVAILABLE"},
    {"item_bottle", "AVAILABLE"},   {"item_goggles", "USED"},        {"c_sea", "in_sea_2"},
    {"item_screwdriver", "AVAILABLE"}, {"item_cloth", "USED"},       {"b_floor", "clean"},
    {"item_wood_box", "AVAILABLE"}, {"item_fish_bait", "AVAILABLE"}, {"item_note_pc", "USED"},
    {"item_telescope", "AVAILABLE"}, {"item_sungrass_case", "AVAILABLE"}, {"item_blue_key", "AVAILABLE"},
    {"item_keycase", "AVAILABLE"},
};

// The carried icons in the first nine slots, in the order their close-ups
// are restored; the rest empty.
const std::vector<std::string> CarriedSlots = {
    "item_cork",          "item_bottle",   "item_screwdriver", "item_wood_box", "item_fish_bait", "item_telescope",
    "item_sungrass_case", "item_blue_key", "item_keycase",     "",              "",               ""};

// Every window and wall copy of the carried and spent items is gone.
const char* const CopiesGone = R"(
expect-missing UI/UpWindow/Hiddens/WinA/w_a_table/item_cork
expect-missing Screen/Content/A/item_cork_obj
expect-missing UI/UpWindow/Hiddens/WinA/w_a_reclining_chair/item_cloth
expect-missing UI/UpWindow/Hiddens/WinB/w_b_sea/item_bottle
expect-missing Screen/Content/B/item_bottle_obj
expect-missing UI/UpWindow/Hiddens/WinB/w_b_table/item_goggles
expect-missing Screen/Content/B/item_goggles_obj
expect-missing UI/UpWindow/Hiddens/WinB/w_b_table/item_screwdriver
expect-missing Screen/Content/B/item_screwdriver_obj
expect-missing UI/UpWindow/Hiddens/WinB/w_b_desk/item_wood_box
expect-missing UI/UpWindow/Hiddens/WinB/w_b_desk_open/item_wood_box
expect-exists UI/UpWindow/Hiddens/WinC/w_c_case
expect-missing UI/UpWindow/Hiddens/WinC/w_c_case/item_fish_bait
expect-missing UI/UpWindow/Hiddens/WinC/w_c_case/item_note_pc
expect-missing UI/UpWindow/Hiddens/WinC/w_c_bag/item_telescope
expect-missing UI/UpWindow/Hiddens/WinC/w_c_bag/item_sungrass_case
expect-missing UI/UpWindow/Hiddens/WinC/w_c_table/c_table_open/item_blue_key
expect-missing UI/UpWindow/Hiddens/WinE/w_e_tv_stand/item_keycase
expect-missing UI/UpWindow/Hiddens/WinE/w_e_tv_stand_open/item_keycase
expect-exists UI/UpWindow/Hiddens/WinA/w_a_reclining_chair/item_scale_parts_1
expect-exists Screen/Evacuation/E
expect-inactive UI/UpItem
expect-inactive UI/UpWindow
)";

void expectRoomAsLeft(PlaySession& play) {
    EXPECT_EQ(play.slots(), CarriedSlots);
    for (const std::string& item : CarriedSlots) {
        if (item.empty()) continue;
        EXPECT_EQ(play.icons(item), 1) << item;
    }
    EXPECT_TRUE(play.run(CopiesGone));
    for (const auto& [key, stat] : LeftRoom) EXPECT_TRUE(play.run("expect-state " + key + " " + stat)) << key;
}

TEST(ItemsPlay, TheRoomComesBackAsLeftOnEveryLoadAndEveryNewStart) {
    testing_support::TempDir data{"items-play"};
    {
        PlaySession play(data.path());
        ASSERT_TRUE(play.run(ToTheTitle));
        for (const auto& [key, stat] : LeftRoom) play.setState(key, stat);
        ASSERT_TRUE(play.run(ToTheGame));
        expectRoomAsLeft(play);
        // A second load in the same run, as after the ending and the title.
        ASSERT_TRUE(play.run(ToTheGame));
        expectRoomAsLeft(play);
        EXPECT_EQ(play.errors(), "");
        ASSERT_TRUE(play.run("quit"));
    }
    PlaySession again(data.path());
    ASSERT_TRUE(again.run(ToTheTitle));
    ASSERT_TRUE(again.run(ToTheGame));
    expectRoomAsLeft(again);
    EXPECT_EQ(again.errors(), "");
}

// The key case and the wood box, restored as carried, open their locks
// from their close-ups over the item layer, on their own walls' windows.
TEST(ItemsPlay, RestoredKeyCaseAndWoodBoxOpenTheirLocksFromTheirCloseUps) {
    testing_support::TempDir data{"items-openers"};
    PlaySession play(data.path());
    ASSERT_TRUE(play.run(ToTheTitle));
    play.setState("item_keycase", "AVAILABLE");
    play.setState("item_wood_box", "AVAILABLE");
    ASSERT_TRUE(play.run(ToTheGame));
    EXPECT_TRUE(play.run(R"(
expect-exists UI/Itembox/box0/item_wood_box
expect-exists UI/Itembox/box1/item_keycase
tap UI/Itembox/box1/item_keycase
wait 0.6
tap UI/Itembox/box1/item_keycase
wait 0.6
expect-active UI/UpItem/Show/item_keycase
tap UI/UpItem/Show/item_keycase
wait 0.6
expect-active UI/UpWindow/Show/w_e_keycase_input_box
tap UI/UpWindow/Back
wait 0.6
expect-inactive UI/UpWindow
expect-active UI/UpItem/Show/item_keycase
tap UI/Itembox/box0/item_wood_box
wait 0.6
tap UI/Itembox/box0/item_wood_box
wait 0.6
expect-active UI/UpItem/Show/item_wood_box
tap UI/UpItem/Show/item_wood_box/atari
wait 0.6
expect-active UI/UpWindow/Show/w_b_wood_box_input_box
tap UI/UpWindow/Back
wait 0.6
expect-active UI/UpItem/Show/item_wood_box
)"));
    EXPECT_EQ(play.errors(), "");
}

}  // namespace
