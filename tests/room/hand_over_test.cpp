/*
 * These tests follow a state string from Init to InitTask on the item, input box and gimmick
 * bases. Probe subclasses record what InitTask receives, while the room fixture moves time, sets
 * the two readiness flags and counts runner objects. Until both flags are up, Init leaves the
 * string with a runner that polls and delivers it later; once they are up, InitTask runs inside
 * Init itself. A test about the wait must therefore call Init before room.ready().
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/reflect/type_registry.h"
#include "room/bases/item_common.h"
#include "room/bases/w_input_box_common.h"
#include "room/bases/w_item_use_common.h"
#include "tests/room/room_fixture.h"

namespace {

using room_test::Room;
using room_test::WaitMessage;

class item_probe : public item_common {
public:
    void InitTask(const std::string& stat) override { tasks.push_back(stat); }
    std::vector<std::string> tasks;
    // Inheriting the base's bindings is what lets a test call "Init" on the probe by name.
    static void bind(engine::ClassBinder<item_probe>& b) { b.inherit<item_common>(); }
};

// The empty overrides keep the box's own work out of the way, so tasks shows nothing but the
// hand-over.
class w_probe_input_box : public w_input_box_common {
public:
    void setConditions() override {}
    void InitTask(const std::string& stat) override { tasks.push_back(stat); }
    void _Inputbox_setup_complete() override {}
    void _Inputbox_success() override {}
    std::vector<std::string> tasks;
    static void bind(engine::ClassBinder<w_probe_input_box>& b) { b.inherit<w_input_box_common>(); }
};

class w_probe_gimmick : public w_item_use_common {
public:
    void InitTask(const std::string& stat) override {
        // The list size is read when InitTask runs, not when Init was called, so the text reveals
        // how many registrations had happened by the time of delivery.
        tasks.push_back(stat + " with " + std::to_string(Delobjctes.size()));
    }
    std::string TargetItemName() override { return "item_cork"; }
    void Skip() override {}
    void Select() override {}
    void NotSelect() override {}
    void Exception() override {}
    void Dependencies() override { ++dependencies; }
    std::vector<std::string> tasks;
    int dependencies = 0;
    static void bind(engine::ClassBinder<w_probe_gimmick>& b) { b.inherit<w_item_use_common>(); }
};

class HandOverTest : public ::testing::Test {
protected:
    // The probe types are registered before the first behaviour is made. The string given to
    // behaviour() need not be a type name: a later test passes "item_gone" for the same probe
    // type.
    void SetUp() override {
        engine::register_type<item_probe>("item_probe");
        engine::register_type<w_probe_input_box>("w_probe_input_box");
        engine::register_type<w_probe_gimmick>("w_probe_gimmick");
        item = room.behaviour<item_probe>("item_probe");
    }

    Room room;
    item_probe* item = nullptr;
};

TEST_F(HandOverTest, BeforeReadinessItWaitsAndLogsEveryTenthOfASecond) {
    engine::LogCapture log;
    item->Init(std::string("AVAILABLE"));
    EXPECT_TRUE(item->tasks.empty());
    EXPECT_EQ(log.count(WaitMessage), 1u) << "the first check runs inside Init";

    room.seconds(0.5);
    EXPECT_TRUE(item->tasks.empty());
    // One check inside Init plus about five in 0.5 s makes six; the range of 5 to 7 leaves room
    // for frame rounding.
    EXPECT_GE(log.count(WaitMessage), 5u);
    EXPECT_LE(log.count(WaitMessage), 7u) << "checks every 0.1 s, not every frame";

    room.ready(true, false);
    room.seconds(0.3);
    EXPECT_TRUE(item->tasks.empty()) << "the window stack alone is not enough";

    // This call must also take the first flag back. If flags added up, both would now be set and
    // the state would arrive.
    room.ready(false, true);
    room.seconds(0.3);
    EXPECT_TRUE(item->tasks.empty()) << "nor the inventory alone";

    room.ready();
    room.seconds(0.1);
    EXPECT_EQ(item->tasks, std::vector<std::string>{"AVAILABLE"}) << "within 0.1 s of both flags";
    room.seconds(1);
    EXPECT_EQ(item->tasks.size(), 1u);
    // The runner count is read one frame later, so the object's removal has a frame in which to
    // take effect.
    room.frames(1);
    EXPECT_EQ(room.runners(), 0u) << "the runner object goes when the hand-over ends";
}

TEST_F(HandOverTest, AfterReadinessItAppliesInsideTheCall) {
    room.ready();
    engine::LogCapture log;
    item->Init(std::string("USED"));
    EXPECT_EQ(item->tasks, std::vector<std::string>{"USED"});
    EXPECT_FALSE(log.contains(WaitMessage));
}

// A Value holding text acts like a state, while a default-constructed one acts like std::nullopt
// and adds no second entry.
TEST_F(HandOverTest, ByNameWithTextOrNone) {
    room.ready();
    auto& types = engine::TypeRegistry::instance();
    engine::Value stat("OPEN");
    types.call(*item, "Init", &stat);
    engine::Value none;
    types.call(*item, "Init", &none);
    EXPECT_EQ(item->tasks, std::vector<std::string>{"OPEN"});
}

TEST_F(HandOverTest, NullChangesNothingOnEveryBase) {
    auto* box = room.behaviour<w_probe_input_box>("w_probe_input_box");
    auto* gimmick = room.behaviour<w_probe_gimmick>("w_probe_gimmick");
    // The room is ready before the calls, so a state that was wrongly accepted would show up in
    // tasks at once.
    room.ready();
    engine::LogCapture log;
    item->Init(std::nullopt);
    box->Init(std::nullopt);
    gimmick->Init(std::nullopt);
    room.frames(10);
    EXPECT_TRUE(item->tasks.empty());
    EXPECT_TRUE(box->tasks.empty());
    EXPECT_TRUE(gimmick->tasks.empty());
    EXPECT_TRUE(gimmick->Delobjctes.empty()) << "a null state does not register the gimmick's own object";
    EXPECT_EQ(gimmick->dependencies, 0);
    EXPECT_FALSE(log.contains(WaitMessage));
}

// A second Init neither replaces nor cancels the first: two runners wait side by side and both
// deliver.
TEST_F(HandOverTest, TwoInitsRunTwoHandOvers) {
    item->Init(std::string("AVAILABLE"));
    item->Init(std::string("USED"));
    EXPECT_EQ(room.runners(), 2u);
    room.ready();
    room.seconds(0.2);
    EXPECT_EQ(item->tasks, (std::vector<std::string>{"AVAILABLE", "USED"})) << "in the order they were started";
}

TEST_F(HandOverTest, GimmickRegistersItsOwnObjectAndViewsBeforeTheWaitOnEveryCall) {
    auto* gimmick = room.behaviour<w_probe_gimmick>("w_probe_gimmick");
    gimmick->Init(std::string("dirty"));
    ASSERT_EQ(gimmick->Delobjctes.size(), 1u);
    EXPECT_EQ(gimmick->Delobjctes[0].get(), &gimmick->node());
    EXPECT_EQ(gimmick->dependencies, 1);
    gimmick->Init(std::string("clean"));
    EXPECT_EQ(gimmick->Delobjctes.size(), 2u);
    EXPECT_EQ(gimmick->dependencies, 2);
    EXPECT_TRUE(gimmick->tasks.empty());
    room.ready();
    room.seconds(0.2);
    // Both texts say 2 because the second Init had already added its entry before either delivery.
    // Registration after the wait would have given "dirty with 1" first.
    EXPECT_EQ(gimmick->tasks, (std::vector<std::string>{"dirty with 2", "clean with 2"}));
}

TEST_F(HandOverTest, TheStateIsTheOneGivenNotReadAgain) {
    auto* box = room.behaviour<w_probe_input_box>("w_probe_input_box");
    room.row("probe_input_box", "NOT_OPEN");
    box->Init(std::string("NOT_OPEN"));
    // The row changes between Init and readiness, so a hand-over that looked the state up again on
    // delivery would yield "OPEN".
    room.database->execute("UPDATE ObjectDataSource SET stat = 'OPEN'");
    room.ready();
    room.seconds(0.2);
    EXPECT_EQ(box->tasks, std::vector<std::string>{"NOT_OPEN"});
}

// The hand-over runs on the task runner: stopping the behaviour's own
// routines does not stop it, and a behaviour gone meanwhile receives nothing.
TEST_F(HandOverTest, OutlivesTheBehavioursRoutinesButNotTheBehaviour) {
    item->Init(std::string("AVAILABLE"));
    item->stop_all_routines();
    auto* gone = room.behaviour<item_probe>("item_gone");
    gone->Init(std::string("AVAILABLE"));
    gone->node().destroy();
    // This frame lets the destruction take effect before the flags go up. The gone pointer is not
    // read after destroy(); that its runner ended too is seen from the count of 0.
    room.frames(1);
    room.ready();
    room.seconds(0.2);
    EXPECT_EQ(item->tasks, std::vector<std::string>{"AVAILABLE"});
    EXPECT_EQ(room.runners(), 0u);
}

// This node is made directly rather than through behaviour(), so the controllers are not there to
// wait for. Exactly one error after half a second shows that the check is not repeated, and the
// absent wait message shows that polling never began.
TEST_F(HandOverTest, WithoutTheControllersItLogsAnErrorAndStops) {
    auto* lone = room.node("item_lone")->add_component<item_probe>();
    engine::LogCapture log;
    lone->Init(std::string("AVAILABLE"));
    room.seconds(0.5);
    EXPECT_TRUE(lone->tasks.empty());
    EXPECT_EQ(log.count_at_least(engine::LogLevel::Error), 1u);
    EXPECT_FALSE(log.contains(WaitMessage));
}

}  // namespace
