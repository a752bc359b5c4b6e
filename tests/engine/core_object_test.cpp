/*
 * Tests three basic pieces that the rest of the engine builds on: objects reached through weak
 * handles, signals that call their handlers, and the frame clock. A handle stores a slot index and
 * a generation, so it can tell a dead object from a new one in the same slot. The signal tests
 * change the handler list while a raise is running, and the clock tests feed in frame lengths by
 * hand, so their results do not depend on how fast the machine is.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/signal.h"
#include "engine/core/time.h"

namespace {

using namespace engine;

struct Thing : Object {};
struct SpecialThing : Thing {};

TEST(ObjectPool, HandleOfAReusedSlotReadsAsDead) {
    auto first = std::make_unique<Thing>();
    ObjectId old_id = first->id();
    Weak<Thing> old_handle(first.get());
    ASSERT_TRUE(old_handle);
    EXPECT_EQ(ObjectPool::instance().resolve(old_id), first.get());

    first.reset();
    EXPECT_FALSE(old_handle);
    EXPECT_EQ(old_handle.get(), nullptr);
    EXPECT_FALSE(ObjectPool::instance().alive(old_id));

    // The freed slot is taken again, with a new generation.
    auto second = std::make_unique<Thing>();
    // The same index with another generation is what makes the old handle read as dead. Comparing
    // the index alone would let it reach the new object.
    EXPECT_EQ(second->id().index, old_id.index);
    EXPECT_NE(second->id().generation, old_id.generation);
    EXPECT_FALSE(old_handle);
    EXPECT_EQ(ObjectPool::instance().resolve(old_id), nullptr);
    EXPECT_TRUE(Weak<Thing>(second.get()));
}

TEST(ObjectPool, ZeroIsNull) {
    EXPECT_FALSE(ObjectId{});
    EXPECT_EQ(ObjectPool::instance().resolve(ObjectId{}), nullptr);
    // Index 0 is null even with a generation set, and an index far beyond the pool also resolves
    // to null instead of reading outside it.
    EXPECT_EQ(ObjectPool::instance().resolve(ObjectId{0, 1}), nullptr);
    EXPECT_EQ(ObjectPool::instance().resolve(ObjectId{1u << 30, 1}), nullptr);
    Weak<Thing> none;
    Weak<Thing> null(nullptr);
    EXPECT_FALSE(none);
    EXPECT_FALSE(null);
    EXPECT_TRUE(none == nullptr);
    EXPECT_FALSE(none.id());
}

TEST(ObjectPool, HandlesConvertToBaseAndCompareByTarget) {
    SpecialThing special;
    Thing plain;
    Weak<SpecialThing> derived(&special);
    // The handle to the derived type converts to one of the base type and still names the same
    // object, so the comparison is by target and not by handle type.
    Weak<Thing> base = derived;
    EXPECT_EQ(base.get(), &special);
    EXPECT_TRUE(base == Weak<Thing>(&special));
    EXPECT_FALSE(base == Weak<Thing>(&plain));
    EXPECT_NE(special.instance_id(), plain.instance_id());
    base.reset();
    EXPECT_FALSE(base);
}

TEST(Signal, HandlersAddedOrRemovedDuringARaise) {
    Signal<int> signal;
    std::vector<std::string> calls;
    // Captured by reference because a handler's own token is known only after connect has
    // returned. By the first raise both variables hold their real values.
    Signal<int>::Token self_token = 0, later_token = 0;
    self_token = signal.connect([&](int v) {
        calls.push_back("once " + std::to_string(v));
        signal.disconnect(self_token);
    });
    signal.connect([&](int v) {
        calls.push_back("remover " + std::to_string(v));
        signal.disconnect(later_token);
        signal.connect([&](int w) { calls.push_back("added " + std::to_string(w)); });
    });
    later_token = signal.connect([&](int v) { calls.push_back("later " + std::to_string(v)); });

    signal(1);
    // Removed during the raise: not called. Added during the raise: waits.
    EXPECT_EQ(calls, (std::vector<std::string>{"once 1", "remover 1"}));
    calls.clear();
    signal(2);
    // The first raise removed "once" and "later" and added one handler, which runs now. "remover"
    // adds another during this raise, and that one waits as well, so "added 2" appears once.
    // Disconnecting the same token a second time does no harm.
    EXPECT_EQ(calls, (std::vector<std::string>{"remover 2", "added 2"}));
}

TEST(Signal, AThrowingHandlerIsLoggedAndTheOthersRun) {
    LogCapture log;
    Signal<> signal;
    int after = 0;
    signal.connect([] { throw std::runtime_error("handler broke"); });
    signal.connect([&] { ++after; });
    // The exception must not leave the raise. It is written to the log, and the handler connected
    // after it is still called.
    signal();
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(log.contains(LogLevel::Exception, "handler broke"));
}

TEST(Signal, ClearAndSize) {
    Signal<> signal;
    int calls = 0;
    signal.connect([&] { ++calls; });
    signal.connect([&] {
        ++calls;
        signal.clear();
    });
    signal.connect([&] { ++calls; });
    EXPECT_EQ(signal.size(), 3u);
    signal();
    // The second handler clears the list, so the third is skipped in the same raise: two calls out
    // of three.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(signal.size(), 0u);
}

TEST(Time, ScaledAndUnscaledClocks) {
    Time time;
    // A negative scale is held at 0, so the next frame moves unscaled time by 0.5 and leaves
    // scaled time where it was.
    time.set_time_scale(-2);
    EXPECT_EQ(time.time_scale(), 0);
    time.begin_frame(0.5);
    EXPECT_EQ(time.delta_time(), 0);
    EXPECT_EQ(time.unscaled_delta_time(), 0.5);
    time.set_time_scale(2);
    time.begin_frame(0.25);
    EXPECT_DOUBLE_EQ(time.delta_time(), 0.5);
    // Only the second frame counts here: 0.25 * 2 = 0.5. Unscaled time has both frames, 0.5 + 0.25
    // = 0.75.
    EXPECT_DOUBLE_EQ(time.time(), 0.5);
    EXPECT_DOUBLE_EQ(time.unscaled_time(), 0.75);
    EXPECT_EQ(time.frame_count(), 2);

    auto origin = Time::WallClock::now();
    time.set_wall_origin(origin);
    // Real time passes without a frame: 0.75 + 10 = 10.75, while the frame count stays at 2.
    time.pass_real_time(10);
    EXPECT_DOUBLE_EQ(time.realtime_since_startup(), 10.75);
    EXPECT_EQ(time.frame_count(), 2);
    EXPECT_NEAR(std::chrono::duration<double>(time.now() - origin).count(), 10.75, 1e-3);
}

TEST(Time, SixtiethsOfASecondAddUpToTheirSum) {
    // 6 × 1/60 is 0.0999… in binary; a 0.1 s wait is still due on frame 6.
    Time time;
    for (int i = 0; i < 6; ++i) time.begin_frame(1.0 / 60);
    EXPECT_LT(time.time(), 0.1);
    // The due check allows for rounding, where a plain comparison would fire one frame late. The
    // allowance is less than a frame: after five frames, about 0.083 s, the wait is not yet due.
    EXPECT_TRUE(Time::due(time.time(), 0.1));
    Time fresh;
    for (int i = 0; i < 5; ++i) fresh.begin_frame(1.0 / 60);
    EXPECT_FALSE(Time::due(fresh.time(), 0.1));
}

}  // namespace
