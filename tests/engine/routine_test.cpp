/*
 * Checks when coroutine routines and delayed calls run, and what ends them. Routines and callbacks
 * write "name@frame" into a shared journal, and each test steps a number of frames and compares
 * the journal with the exact expected order. Frame numbers start at 0 before the first step, and a
 * frame lasts 1/60 s, so 0.1 s is due on frame 6. Other tests watch flags, step counters and the
 * scheduler's routine count to see that a routine's frame is destroyed with its owner or when it
 * is stopped.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/reflect/type_registry.h"
#include "engine/routine/scheduler.h"
#include "engine/scene/scene_tree.h"
#include "tests/support/test_engine.h"

namespace {

using namespace engine;
using testing_support::TestEngine;
using Events = std::vector<std::string>;

// Shared by all tests here, so it has to be cleared before each one.
Events journal;

// Reads the current engine's clock, so an engine must be alive whenever something is marked.
int64_t frame() { return Engine::current().time().frame_count(); }

void mark(const std::string& what) { journal.push_back(what + "@" + std::to_string(frame())); }

// Flags its routine frame as gone when the frame is destroyed.
struct Sentinel {
    bool* gone;
    ~Sentinel() { *gone = true; }
};

class Host : public Component {
public:
    // Lets a test run code in the middle of the engine's update phase.
    std::function<void(Host&)> on_update;
    bool note_overlay = false;
    void update() override {
        if (on_update) on_update(*this);
    }
    void on_overlay(OverlayPainter&) override {
        if (note_overlay) mark("overlay");
    }
};

// The arguments are taken by value because they live on in the coroutine's frame after the
// caller's temporaries are gone.
Routine wait_once(Wait wait, std::string tag) {
    mark(tag + ".begin");
    co_await std::move(wait);
    mark(tag + ".end");
}

// The count goes up once inside start_routine and once for each later resume, so after n frames it
// is n + 1.
Routine forever(bool* gone, int* steps) {
    Sentinel sentinel{gone};
    while (true) {
        ++*steps;
        co_await WaitNextFrame{};
    }
}

// With frames at 0 it never suspends and ends within the step that started it.
Routine child(std::string tag, int frames) {
    mark(tag + ".begin");
    for (int i = 0; i < frames; ++i) co_await WaitNextFrame{};
    mark(tag + ".end");
}

Routine parent_of(int child_frames) {
    mark("parent.begin");
    co_await child("child", child_frames);
    mark("parent.after");
    co_await child("second", 0);
    mark("parent.end");
}

Routine throwing() {
    // Waiting first makes the exception leave from a resume by the scheduler, not from
    // start_routine.
    co_await WaitNextFrame{};
    throw std::runtime_error("routine broke");
}

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override { journal.clear(); }
    SceneTree& tree() { return engine->tree(); }
    Host* make_host(const std::string& name = "Host", Node* parent = nullptr) {
        return tree().create_node(name, parent)->add_component<Host>();
    }
    // The dot reaches the test wrapper, such as frames(); the arrow reaches the engine inside it.
    TestEngine engine{"routine"};
};

TEST_F(RoutineTest, FirstStepRunsInsideStart) {
    Host* host = make_host();
    RoutineHandle handle = host->start_routine(wait_once(WaitNextFrame{}, "r"));
    EXPECT_EQ(journal, Events{"r.begin@0"});
    EXPECT_TRUE(engine->scheduler().running(handle));
    engine.frames(1);
    EXPECT_EQ(journal, (Events{"r.begin@0", "r.end@1"}));
    EXPECT_FALSE(engine->scheduler().running(handle));
}

// Each case gets a new engine, so frame numbers start at 0 again and no time scale carries over.
// At half speed 0.1 s takes 12 frames instead of 6, and at scale 0 only the real-time wait ends.
// Even a wait of zero seconds costs one frame.
TEST(Routine, EachWaitResumesOnItsFrame) {
    struct Case {
        const char* name;
        std::function<Wait()> wait;
        float time_scale;
        int frame;  // the frame it resumes on; 0: not within 120 frames
    };
    const Case cases[] = {
        {"next frame", [] { return WaitNextFrame{}; }, 1, 1},
        {"zero seconds", [] { return WaitForSeconds{0}; }, 1, 1},
        {"0.1 s", [] { return WaitForSeconds{0.1}; }, 1, 6},
        {"0.1 s at half speed", [] { return WaitForSeconds{0.1}; }, 0.5f, 12},
        {"0.1 s at time scale 0", [] { return WaitForSeconds{0.1}; }, 0, 0},
        {"0.1 s real time at time scale 0", [] { return WaitForSecondsRealtime{0.1}; }, 0, 6},
        {"1 s real time", [] { return WaitForSecondsRealtime{1}; }, 1, 60},
        {"end of frame", [] { return WaitForEndOfFrame{}; }, 1, 1},
        {"until frame 4",
         [] { return WaitCondition{std::make_unique<std::function<bool()>>([] { return frame() >= 4; })}; }, 1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestEngine local{"routine-wait"};
        local->time().set_time_scale(c.time_scale);
        Host* host = local->tree().create_node("Host")->add_component<Host>();
        // This test does not use the fixture, so nothing else clears the journal.
        journal.clear();
        host->start_routine(wait_once(c.wait(), "r"));
        local.frames(120);
        Events expected{"r.begin@0"};
        // A case with frame 0 expects only the begin mark, even after 120 frames.
        if (c.frame) expected.push_back("r.end@" + std::to_string(c.frame));
        EXPECT_EQ(journal, expected);
    }
}

TEST_F(RoutineTest, EndOfFrameWaitStartedInUpdateResumesAfterTheOverlayOfThatFrame) {
    Host* host = make_host();
    host->note_overlay = true;
    host->on_update = [](Host& self) {
        mark("update");
        // Started during the update of frame 2, the wait still ends in frame 2, but only after the
        // overlay has been drawn.
        if (frame() == 2) self.start_routine(wait_once(WaitForEndOfFrame{}, "r"));
    };
    engine.frames(2);
    EXPECT_EQ(journal, (Events{"update@1", "overlay@1", "update@2", "r.begin@2", "overlay@2", "r.end@2"}));
}

TEST_F(RoutineTest, RoutinesDueTogetherResumeInStartOrder) {
    Host* a = make_host("A");
    Host* b = make_host("B");
    // B's routine starts first although A was created first, so the result shows that start order
    // decides and not the order of the hosts.
    b->start_routine(wait_once(WaitForSeconds{0.1}, "first"));
    a->start_routine(wait_once(WaitForSeconds{0.1}, "second"));
    b->start_routine(wait_once(WaitForSeconds{0.1}, "third"));
    journal.clear();
    engine.frames(6);
    EXPECT_EQ(journal, (Events{"first.end@6", "second.end@6", "third.end@6"}));
}

TEST_F(RoutineTest, AwaitedRoutineRunsOnTheSameOwnerAndTheCallerGoesOnWhenItEnds) {
    Host* host = make_host();
    host->start_routine(parent_of(2));
    EXPECT_EQ(journal, (Events{"parent.begin@0", "child.begin@0"}));
    // The awaited child counts as a routine of its own beside its parent.
    EXPECT_EQ(engine->scheduler().routine_count(), 2u);
    engine.frames(3);
    // The caller resumes in the frame the inner routine ends; one that ends
    // at once does not cost a frame.
    EXPECT_EQ(journal, (Events{"parent.begin@0", "child.begin@0", "child.end@2", "parent.after@2", "second.begin@2",
                               "second.end@2", "parent.end@2"}));
    EXPECT_EQ(engine->scheduler().routine_count(), 0u);
}

// Waits first on a condition that shares ownership, then on one that holds a bare pointer. The
// pointer stays valid because the value parameter lives in the same frame. A value of 7 passes the
// first condition and not the second, so the routine stays suspended until it is destroyed.
Routine wait_on_shared(std::shared_ptr<int> value) {
    WaitUntil enough{[value] { return *value > 5; }};
    co_await std::move(enough);
    int* raw = value.get();
    co_await WaitUntil{[raw] { return *raw > 9; }};
}

TEST_F(RoutineTest, ARoutineDestroyedWhileWaitingOnAConditionReleasesWhatItCapturedOnce) {
    auto value = std::make_shared<int>(1);
    Host* first = make_host("First");
    Host* second = make_host("Second");
    first->start_routine(wait_on_shared(value));
    second->start_routine(wait_on_shared(value));
    engine.frames(1);
    *value = 7;  // the second one moves on to its inline condition
    engine.frames(1);
    first->node().destroy();
    second->node().destroy();
    engine.frames(2);
    EXPECT_EQ(engine->scheduler().routine_count(), 0u);
    // Only the test's own pointer is left: a copy never released would give a higher count, one
    // released twice a lower one.
    EXPECT_EQ(value.use_count(), 1);
}

TEST_F(RoutineTest, RoutineDiesWithItsOwner) {
    Host* host = make_host();
    bool gone = false;
    int steps = 0;
    host->start_routine(forever(&gone, &steps));
    engine.frames(2);
    // One step inside start_routine and one in each of the two frames.
    EXPECT_EQ(steps, 3);
    host->node().destroy();
    engine.frames(3);
    EXPECT_EQ(steps, 3);
    EXPECT_TRUE(gone);
    EXPECT_EQ(engine->scheduler().routine_count(), 0u);
}

TEST_F(RoutineTest, RoutineStopsWhenTheOwnersObjectIsDeactivated) {
    Node* parent = tree().create_node("Parent");
    Host* host = make_host("Host", parent);
    bool gone = false;
    int steps = 0;
    host->start_routine(forever(&gone, &steps));
    engine.frames(1);
    // Deactivating the parent is enough to stop the child's routine, and activating it again does
    // not bring the routine back: the count stays at 2, one step at the start and one in frame 1.
    parent->set_active(false);
    engine.frames(1);
    parent->set_active(true);
    engine.frames(3);
    EXPECT_EQ(steps, 2);
    EXPECT_TRUE(gone);
}

TEST_F(RoutineTest, RoutineDoesNotStartOnAnInactiveObject) {
    Host* host = make_host();
    host->node().set_active(false);
    LogCapture log;
    RoutineHandle handle = host->start_routine(wait_once(WaitNextFrame{}, "r"));
    // The handle is empty and not even the first step runs, so the journal stays empty.
    EXPECT_FALSE(handle);
    EXPECT_EQ(journal, Events{});
    EXPECT_TRUE(log.contains(LogLevel::Error, "Host"));
}

TEST_F(RoutineTest, StoppedRoutineDoesNotResume) {
    Host* host = make_host();
    RoutineHandle first = host->start_routine(wait_once(WaitNextFrame{}, "a"));
    host->start_routine(wait_once(WaitNextFrame{}, "b"));
    host->start_routine(wait_once(WaitNextFrame{}, "c"));
    // Stops one routine by its handle; the other two on the same host go on.
    host->stop_routine(first);
    engine.frames(1);
    EXPECT_EQ(journal, (Events{"a.begin@0", "b.begin@0", "c.begin@0", "b.end@1", "c.end@1"}));
    journal.clear();
    host->start_routine(wait_once(WaitNextFrame{}, "d"));
    host->stop_all_routines();
    engine.frames(1);
    // The first step had already run inside start_routine, so only the part after the wait is
    // lost.
    EXPECT_EQ(journal, Events{"d.begin@1"});
}

TEST_F(RoutineTest, ErrorInsideARoutineEndsItAndIsLogged) {
    LogCapture log;
    Host* host = make_host();
    RoutineHandle handle = host->start_routine(throwing());
    host->start_routine(wait_once(WaitForSeconds{0.05}, "other"));
    engine.frames(4);
    EXPECT_FALSE(engine->scheduler().running(handle));
    EXPECT_TRUE(log.contains(LogLevel::Exception, "routine broke"));
    // Three frames make 0.05 s. The exception came in frame 1 and left the other routine of the
    // same host alone.
    EXPECT_EQ(journal.back(), "other.end@3");
}

// A routine local whose destructor reads and writes its owner, as a guard
// that resets a flag of its component does.
struct OwnerGuard {
    Host* owner;
    ObjectId owner_id;
    bool* owner_was_alive;
    ~OwnerGuard() {
        *owner_was_alive = ObjectPool::instance().alive(owner_id);
        if (*owner_was_alive) owner->note_overlay = !owner->note_overlay;
    }
};

Routine guarded_wait(Host* owner, bool* owner_was_alive) {
    OwnerGuard guard{owner, owner->id(), owner_was_alive};
    while (true) co_await WaitNextFrame{};
}

TEST_F(RoutineTest, ARoutinesFrameGoesBeforeItsOwnerWhateverEndsIt) {
    struct Case {
        const char* how;
        std::function<void(TestEngine&, Host&)> end;
    };
    // Five ways for an owner to go. In each, the routine's frame has to be destroyed while the
    // owner is still alive, because locals in it may touch the owner.
    const Case cases[] = {
        {"object destroyed", [](TestEngine&, Host& h) { h.node().destroy(); }},
        {"component destroyed", [](TestEngine& e, Host& h) { e->tree().destroy(&h); }},
        {"parent destroyed", [](TestEngine&, Host& h) { h.node().parent()->destroy(); }},
        {"object destroyed at once", [](TestEngine& e, Host& h) { e->tree().destroy_immediate(&h.node()); }},
        {"scene replaced",
         [](TestEngine& e, Host&) {
             e->tree().replace_active_scene("Next");
             e->scene_unloaded();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Host* host = make_host("Host", tree().create_node("Parent"));
        // Starts out false, so a guard that never ran fails the test as well.
        bool owner_was_alive = false;
        host->start_routine(guarded_wait(host, &owner_was_alive));
        engine.frames(1);
        c.end(engine, *host);
        // Gives removals that wait for a frame the chance to happen before the checks.
        engine.frames(1);
        EXPECT_TRUE(owner_was_alive);
        EXPECT_EQ(engine->scheduler().routine_count(), 0u);
    }
}

// Delayed calls by method name.
class Delayer : public Component {
public:
    void Ping() { mark("Ping"); }
    void Secret() { mark("Secret"); }
    // Calls by name find their method through this table, and the tests show that a method bound
    // as private can be invoked too.
    static void bind(ClassBinder<Delayer>& b) { b.method("Ping", &Delayer::Ping).private_method("Secret", &Delayer::Secret); }
};

class DelayedCallTest : public RoutineTest {
protected:
    void SetUp() override {
        // Overriding SetUp hides the base version, which clears the journal, so it is called by
        // hand.
        RoutineTest::SetUp();
        // The registry is one shared instance, and this line runs again for every test of the
        // class.
        TypeRegistry::instance().add<Delayer>("CoreTestDelayer");
        delayer = tree().create_node("Delayer")->add_component<Delayer>();
    }
    Delayer* delayer = nullptr;
};

TEST_F(DelayedCallTest, InvokeCallsTheMethodWhenDue) {
    delayer->invoke("Ping", 0.1);
    delayer->invoke("Secret", 0.05);
    EXPECT_TRUE(delayer->is_invoking("Ping"));
    engine.frames(10);
    EXPECT_EQ(journal, (Events{"Secret@3", "Ping@6"}));
    EXPECT_FALSE(delayer->is_invoking("Ping"));
}

TEST_F(DelayedCallTest, ScaledCallsWaitAtTimeScaleZeroAndUnscaledOnesDoNot) {
    engine->time().set_time_scale(0);
    delayer->invoke("Ping", 0.1);
    // The third argument makes the delay run on unscaled time, here and in call_later below.
    delayer->invoke("Secret", 0.1, true);
    delayer->call_later(0.05, [] { mark("closure"); }, true);
    engine.frames(30);
    EXPECT_EQ(journal, (Events{"closure@3", "Secret@6"}));
    engine->time().set_time_scale(1);
    engine.frames(6);
    // The 30 frames at scale 0 added nothing to the delay: the full 0.1 s runs from frame 30,
    // which gives 36.
    EXPECT_EQ(journal.back(), "Ping@36");
}

TEST_F(DelayedCallTest, CancelledCallsDoNotRun) {
    delayer->invoke("Ping", 0.1);
    delayer->invoke("Secret", 0.1);
    delayer->cancel_invoke("Ping");
    EXPECT_FALSE(delayer->is_invoking("Ping"));
    EXPECT_TRUE(delayer->is_invoking("Secret"));
    engine.frames(10);
    EXPECT_EQ(journal, Events{"Secret@6"});

    journal.clear();
    delayer->invoke("Ping", 0.1);
    delayer->invoke("Secret", 0.1);
    // Without a name it cancels every pending call of the component.
    delayer->cancel_invoke();
    engine.frames(10);
    EXPECT_EQ(journal, Events{});
}

TEST_F(DelayedCallTest, CallsAreCancelledWithTheirObject) {
    delayer->invoke("Ping", 0.1);
    delayer->call_later(0.1, [] { mark("closure"); });
    // Two frames are well short of the six both calls need, so they are still pending when the
    // object goes.
    engine.frames(2);
    delayer->node().destroy();
    engine.frames(10);
    EXPECT_EQ(journal, Events{});
}

TEST_F(DelayedCallTest, UnknownMethodIsLoggedAndTheFrameGoesOn) {
    LogCapture log;
    delayer->invoke("Nothing", 0);
    // 0.02 s is a little more than one frame, so the call is due on frame 2. That it still runs
    // shows the unknown name did not stop the other calls.
    delayer->invoke("Ping", 0.02);
    engine.frames(3);
    EXPECT_TRUE(log.contains(LogLevel::Exception, "Nothing"));
    EXPECT_EQ(journal, Events{"Ping@2"});
}

}  // namespace
