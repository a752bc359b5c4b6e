/*
 * Steps timers through a headless engine frame by frame and checks when they report, complete,
 * loop, pause and stop. The fixture's recording() starts a timer whose callbacks write into
 * updates and completions, so a test advances frames() and then reads those two. The expected
 * counts rest on sixty frames making one second of engine time.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/tween/timer.h"
#include "tests/engine/ui_fixture.h"

namespace {

using namespace engine;
using ui_test::UiFixture;

class Timers : public ::testing::Test, public UiFixture {
protected:
    Timers() : UiFixture("timer") {}

    // A timer that records its update calls and completions.
    std::shared_ptr<Timer> recording(double duration, double interval, bool loop, bool real_time = false,
                                     Object* owner = nullptr) {
        Timer::Options o;
        o.duration = duration;
        o.interval = interval;
        o.loop = loop;
        o.real_time = real_time;
        o.owner = owner;
        // Both callbacks hold the fixture's address, so a timer must not fire once the test object
        // is gone.
        o.on_update = [this](double elapsed) { updates.push_back(elapsed); };
        o.on_complete = [this] { ++completions; };
        return Timer::start(o);
    }

    std::vector<double> updates;
    int completions = 0;
};

TEST_F(Timers, CallsEveryIntervalAndCompletesOnce) {
    auto t = recording(3, 1, false);
    frames(59);
    EXPECT_TRUE(updates.empty());
    frames(1);
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_NEAR(updates[0], 1.0, 1e-6);
    frames(120);
    EXPECT_EQ(updates.size(), 3u);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(t->done());
    frames(120);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(TimerManager::instance().count(), 0u);
}

TEST_F(Timers, LoopingStartsOverAndZeroIntervalReportsEveryFrame) {
    auto looping = recording(1, 0.5, true);
    // Three one-second passes with a report every 0.5 s give 3 completions and 6 updates.
    frames(60 * 3);
    EXPECT_EQ(completions, 3);
    EXPECT_EQ(updates.size(), 6u);
    EXPECT_FALSE(looping->done());
    looping->cancel();
    frames(60);
    EXPECT_EQ(completions, 3);

    updates.clear();
    // The returned handle is dropped and the timer still runs to its end. 0.1 s is 6 frames, hence
    // 6 updates.
    recording(0.1, 0, false);
    frames(6);
    EXPECT_EQ(updates.size(), 6u);
    EXPECT_EQ(completions, 4);
}

TEST_F(Timers, PauseResumeAndCancel) {
    auto t = recording(1, 0, false);
    frames(30);
    t->pause();
    frames(120);
    EXPECT_EQ(completions, 0);
    EXPECT_NEAR(t->elapsed(), 0.5, 1e-6);
    t->resume();
    frames(30);
    EXPECT_EQ(completions, 1);

    auto c = recording(1, 0, false);
    frames(10);
    c->cancel();
    frames(100);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(c->done());
}

TEST_F(Timers, RealTimeIgnoresTheTimeScaleAndOwnersCancel) {
    eng().time().set_time_scale(0);
    recording(1, 0, false, true);
    auto scaled = recording(1, 0, false, false);
    frames(60);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(scaled->elapsed(), 0);

    eng().time().set_time_scale(1);
    Node* owner = tree().create_node("owner");
    auto owned = recording(1, 0, false, false, owner);
    frames(10);
    owner->destroy();
    // By now the scaled timer has had 110 frames at scale 1 and needed 60; the owned one had 10
    // before its owner went.
    frames(100);
    EXPECT_TRUE(owned->cancelled());
    EXPECT_EQ(completions, 2) << "the scaled timer completes, the owned one never";
}

TEST_F(Timers, ACallbackMayCancelItsTimer) {
    std::shared_ptr<Timer> t;
    Timer::Options o;
    o.duration = 10;
    o.interval = 1;
    // t is captured by reference because it is assigned only when start() returns; a copy would
    // hold a null pointer.
    o.on_update = [&](double elapsed) {
        updates.push_back(elapsed);
        if (updates.size() == 2) t->cancel();
    };
    t = Timer::start(o);
    frames(60 * 5);
    EXPECT_EQ(updates.size(), 2u);
}

}  // namespace
