#include <gtest/gtest.h>

#include <chrono>

#include "engine/engine.h"
#include "engine/tween/timer.h"
#include "tests/support/test_engine.h"

using namespace engine;
using testing_support::TestEngine;

namespace {

TEST(TimeOnAFollowedClock, AStallCountsInFullAndABackwardClockStandsStill) {
    Time time;
    time.begin_frame(0.5);
    double clock = 1000;
    time.follow_clock([&clock] { return clock; });
    EXPECT_DOUBLE_EQ(time.realtime_since_startup(), 0.5);  // goes on from where it stood

    clock += 0.02;
    time.begin_frame(1.0 / 60);
    EXPECT_NEAR(time.realtime_delta_time(), 0.02, 1e-9);
    clock += 60;  // stopped, or suspended, for a minute
    time.begin_frame(1.0 / 60);
    EXPECT_NEAR(time.realtime_delta_time(), 60, 1e-9);
    EXPECT_NEAR(time.realtime_since_startup(), 60.52, 1e-9);
    EXPECT_NEAR(time.unscaled_time(), 0.5 + 2.0 / 60, 1e-9);  // frames keep their fixed delta

    clock -= 5;
    time.begin_frame(1.0 / 60);
    EXPECT_EQ(time.realtime_delta_time(), 0);
    EXPECT_NEAR(time.realtime_since_startup(), 60.52, 1e-9);

    // Time passed with no frames still moves it.
    time.pass_real_time(10);
    EXPECT_NEAR(time.realtime_since_startup(), 70.52, 1e-9);
    clock += 5 + 1;
    time.begin_frame(1.0 / 60);
    EXPECT_NEAR(time.realtime_since_startup(), 71.52, 1e-9);
}

TEST(TimeOnAFollowedClock, ARealTimeTimerCatchesUpOnAStall) {
    TestEngine engine("pacing");
    double clock = 0;
    engine->time().follow_clock([&clock] { return clock; });
    int ticks = 0;
    Timer::Options options;
    options.duration = 7200;
    options.interval = 1;
    options.loop = true;
    options.real_time = true;
    options.on_update = [&ticks](double) { ++ticks; };
    Timer::start(std::move(options));
    engine.frames(1);
    clock += 60;
    engine.frames(1);
    EXPECT_EQ(ticks, 60);
}

// A system that waits for something outside while `awaiting` is set.
struct Outside : System {
    bool awaiting = false;
    bool awaits_outside() const override { return awaiting; }
};

double wall_seconds_of(const std::function<void()>& fn) {
    auto start = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST(HeadlessPacing, FramesTakeTheirTimeOnlyWhileSomethingOutsideIsAwaited) {
    TestEngine engine("pacing");
    Outside& outside = engine->add_system(std::make_unique<Outside>());
    engine->pace_while_awaiting(true);

    // Nothing awaited: a thousand seconds of frames in no time to speak of.
    EXPECT_LT(wall_seconds_of([&] { engine->step_frames(1000, 1.0); }), 100);

    outside.awaiting = true;
    EXPECT_TRUE(engine->awaits_outside());
    EXPECT_GE(wall_seconds_of([&] { engine->step_frames(6, 0.05); }), 0.3);

    // Without pacing (the tests' and the window's loops) nothing waits.
    engine->pace_while_awaiting(false);
    EXPECT_LT(wall_seconds_of([&] { engine->step_frames(1000, 1.0); }), 100);
}

}  // namespace
