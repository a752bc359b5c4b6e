// One player action is one commit: a commit that does not happen (a crash
// right before it, here a refused commit) leaves the room as it was before
// the action or as it is after it, never between. And a room stored between
// two writes of one action by an older build comes back settled.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "engine/data/database.h"
#include "tests/room/play_session.h"
#include "tests/support/test_engine.h"

namespace {

using States = std::map<std::string, std::string>;

struct Action {
    const char* name;
    const char* setup;   // from the title to just before the action
    const char* action;  // the action itself, to its end
    States before;
    States after;
};

const Action Actions[] = {
    {"the bait into the tank",
     "frames 3\nset-state item_fish_bait AVAILABLE\nload-scene Game\nwait 1\n"
     "tap UI/LeftBtn\nwait 1\ntap //D/d_water_tank\nwait 0.6\n",
     "tap UI/Itembox/box0/item_fish_bait\ntap UI/UpWindow/Show/w_d_water_tank\nwait 0.6\n",
     {{"item_fish_bait", "AVAILABLE"}, {"d_water_tank", "feed_1"}},
     {{"item_fish_bait", "USED"}, {"d_water_tank", "feed_2"}}},
    {"the key case's sliders",
     "frames 3\nset-state item_keycase AVAILABLE\nload-scene Game\nwait 1\n"
     "tap UI/Itembox/box0/item_keycase\nwait 0.6\ntap UI/Itembox/box0/item_keycase\nwait 0.6\n"
     "tap UI/UpItem/Show/item_keycase\nwait 0.6\n",
     "tap UI/UpWindow/Show/w_e_keycase_input_box/input1\ntap UI/UpWindow/Show/w_e_keycase_input_box/input2\n"
     "tap UI/UpWindow/Show/w_e_keycase_input_box/input2\nwait 1.6\n",
     {{"e_keycase_input_box", "NOT_OPEN"}, {"item_keycase", "AVAILABLE"}, {"item_airplane_key", "NOT_AVAILABLE"}},
     {{"e_keycase_input_box", "OPEN"}, {"item_keycase", "USED"}, {"item_airplane_key", "AVAILABLE"}}},
    {"the sunglasses case's lock",
     "frames 3\nset-state item_sungrass_case AVAILABLE\nload-scene Game\nwait 1\n"
     "tap UI/Itembox/box0/item_sungrass_case\nwait 0.6\ntap UI/Itembox/box0/item_sungrass_case\nwait 0.6\n"
     "tap UI/UpItem/Show/item_sungrass_case/atari\nwait 0.6\n",
     "tap UI/UpWindow/Show/w_c_sun_grass_input_box/input1\ntap UI/UpWindow/Show/w_c_sun_grass_input_box/input1\n"
     "tap UI/UpWindow/Show/w_c_sun_grass_input_box/input1\ntap UI/UpWindow/Show/w_c_sun_grass_input_box/input1\n"
     "tap UI/UpWindow/Show/w_c_sun_grass_input_box/input3\ntap UI/UpWindow/Show/w_c_sun_grass_input_box/input3\n"
     "tap UI/UpWindow/Show/w_c_sun_grass_input_box/input4\ntap UI/UpWindow/Show/w_c_sun_grass_input_box/input4\n"
     "tap UI/UpWindow/Show/w_c_sun_grass_input_box/input4\ntap UI/UpWindow/Show/w_c_sun_grass_input_box/input4\n"
     "tap UI/UpWindow/Show/w_c_sun_grass_input_box/input4\ntap UI/UpWindow/Show/w_c_sun_grass_input_box/input4\n"
     "wait 1.6\n",
     {{"c_sun_grass_input_box", "NOT_OPEN"}, {"item_sungrass_case", "AVAILABLE"}, {"item_sungrass_open", "NOT_AVAILABLE"}},
     {{"c_sun_grass_input_box", "OPEN"}, {"item_sungrass_case", "USED"}, {"item_sungrass_open", "AVAILABLE"}}},
};

States stored(room_test::PlaySession& session, const States& keys) {
    auto db = engine::Database::shared(engine::Database::default_path(session.eng->paths()));
    States out;
    for (const auto& [key, _] : keys)
        out[key] = db->query_value<std::string>("SELECT stat FROM ObjectDataSource WHERE name = ?", key).value_or("");
    return out;
}

class CommitRefused {
public:
    explicit CommitRefused(int nth) {
        engine::Database::set_commit_observer([nth, seen = 0]() mutable { return ++seen != nth; });
    }
    ~CommitRefused() { engine::Database::set_commit_observer({}); }
};

TEST(AtomicActionTest, ACommitThatDoesNotHappenLeavesTheRoomBeforeOrAfterTheAction) {
    for (const Action& a : Actions) {
        for (int nth = 1; nth <= 3; ++nth) {
            SCOPED_TRACE(std::string(a.name) + ", commit " + std::to_string(nth) + " of the action refused");
            room_test::PlaySession session(std::string("atomic"));
            ASSERT_TRUE(session.run(a.setup));
            ASSERT_EQ(stored(session, a.before), a.before);
            {
                CommitRefused refused(nth);
                ASSERT_TRUE(session.run(a.action));
            }
            States now = stored(session, a.before);
            // The action writes once: refusing its one commit keeps nothing.
            EXPECT_EQ(now, nth == 1 ? a.before : a.after);
        }
    }
}

struct Stranded {
    const char* name;
    States left;      // what an action cut short left stored
    const char* check;  // the room after the restores
};

const Stranded StrandedRooms[] = {
    {"bait spent, fish not fed",
     {{"item_fish_bait", "USED"}, {"d_water_tank", "feed_1"}},
     "expect-state d_water_tank feed_2\nexpect-missing UI/Itembox/box0/item_fish_bait\n"},
    {"key case spent, no airplane key",
     {{"item_keycase", "USED"}, {"item_airplane_key", "NOT_AVAILABLE"}, {"e_keycase_input_box", "OPEN"}},
     "expect-state item_airplane_key AVAILABLE\nexpect-exists UI/Itembox/box0/item_airplane_key\n"
     "expect-missing UI/Itembox/box1/item_airplane_key\n"},
    {"sunglasses case opened and still closed",
     {{"item_sungrass_case", "AVAILABLE"}, {"c_sun_grass_input_box", "OPEN"}},
     "expect-state item_sungrass_case USED\nexpect-state item_sungrass_open AVAILABLE\n"
     "expect-exists UI/Itembox/box0/item_sungrass_open\nexpect-missing UI/Itembox/box1/item_sungrass_case\n"
     "expect-missing UI/Itembox/box0/item_sungrass_case\n"},
};

TEST(AtomicActionTest, ARoomStrandedBetweenTwoWritesIsSettledOnItsNextLoadAndSaysSoOnce) {
    for (const Stranded& s : StrandedRooms) {
        SCOPED_TRACE(s.name);
        testing_support::TempDir data("stranded");
        {
            room_test::PlaySession first(data.path());
            std::string setup = "frames 3\n";
            for (const auto& [key, state] : s.left) setup += "set-state " + key + " " + state + "\n";
            ASSERT_TRUE(first.run(setup + "load-scene Game\nwait 1\n" + s.check));
            EXPECT_TRUE(first.log.contains(engine::LogLevel::Warning, "left in the middle of an action"));
        }
        room_test::PlaySession second(data.path());
        ASSERT_TRUE(second.run(std::string("frames 3\nload-scene Game\nwait 1\n") + s.check));
        EXPECT_FALSE(second.log.contains("left in the middle of an action"));
    }
}

}  // namespace
