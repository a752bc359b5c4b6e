/*
 * Pins down when the engine calls the lifecycle hooks of components and in what order. Probe
 * components append a line to one shared journal for each hook they receive; a test changes the
 * tree or steps frames, then takes the journal and compares it with the expected sequence. Because
 * taking also empties it, each comparison covers just what happened since the last one. Activation
 * and enabling call their hooks at once, while start and update wait for a frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/scene_tree.h"
#include "tests/support/test_engine.h"

namespace {

using namespace engine;
using testing_support::TestEngine;
using Events = std::vector<std::string>;

// Shared by every probe in the file, whichever engine it lives in. Tests that build an engine for
// each case clear it themselves, so that nothing left by an earlier case is counted.
Events journal;

// Swapping returns the events and leaves the journal empty in one step. Calls whose result is
// ignored serve to drop the events of the setup.
Events take() {
    Events out;
    out.swap(journal);
    return out;
}

// Writes every lifecycle callback it gets into the journal as "<tag>.<hook>".
class Probe : public Component {
public:
    explicit Probe(std::string tag = "probe") : tag_(std::move(tag)) {}
    // Both callbacks run after their hook has been noted, so whatever they cause comes later in
    // the journal than A.start or A.update. A callback that throws still leaves its line behind.
    std::function<void(Probe&)> on_update;
    std::function<void(Probe&)> on_start;

    void awake() override { note("awake"); }
    void on_enable() override { note("enable"); }
    void start() override {
        note("start");
        if (on_start) on_start(*this);
    }
    void update() override {
        note("update");
        if (on_update) on_update(*this);
    }
    void on_disable() override { note("disable"); }
    void on_destroy() override { note("destroy"); }
    void on_application_pause(bool paused) override { note(paused ? "pause(true)" : "pause(false)"); }
    void on_application_focus(bool focused) override { note(focused ? "focus(true)" : "focus(false)"); }
    void on_application_quit() override { note("quit"); }

private:
    void note(const char* hook) { journal.push_back(tag_ + "." + hook); }
    std::string tag_;
};

class EarlyProbe : public Probe {
public:
    using Probe::Probe;
    // A lower order runs earlier: -10 puts this class before the plain probes and the 10 of
    // LateProbe puts that one after them, wherever their objects are in the tree.
    static void bind(ClassBinder<EarlyProbe>& b) { b.order(-10); }
};

class LateProbe : public Probe {
public:
    using Probe::Probe;
    static void bind(ClassBinder<LateProbe>& b) { b.order(10); }
};

// A registered class with no per-frame hook of its own.
class Quiet : public Component {
public:
    // Writes to the journal directly, as it has no tag. It has a start but no update, so it must
    // be started once and then left out of the per-frame calls.
    void start() override { journal.push_back("quiet.start"); }
    static void bind(ClassBinder<Quiet>&) {}
};

// One whose update comes from its base class.
class InheritsUpdate : public Probe {
public:
    using Probe::Probe;
    // Declares no update itself, so the engine must also count a hook that is overridden in a base
    // class.
    static void bind(ClassBinder<InheritsUpdate>&) {}
};

class LifecycleTest : public ::testing::Test {
protected:
    // Registration is what makes the order from bind known to the engine. The engine member
    // already exists at this point, so clearing the journal also drops anything written while it
    // was built.
    void SetUp() override {
        TypeRegistry::instance().add<EarlyProbe>("CoreTestEarlyProbe");
        TypeRegistry::instance().add<LateProbe>("CoreTestLateProbe");
        journal.clear();
    }
    SceneTree& tree() { return engine->tree(); }
    // Inside the fixture this member hides the namespace of the same name. The dot steps frames on
    // the test wrapper, and the arrow reaches the engine itself.
    TestEngine engine{"lifecycle"};
};

TEST_F(LifecycleTest, CreationRunsInsideAddComponentAndStartWaitsForTheFrame) {
    Node* node = tree().create_node("N");
    node->add_component<Probe>("A");
    // Both hooks have run by the time add_component returns, without a frame.
    EXPECT_EQ(take(), (Events{"A.awake", "A.enable"}));
    engine.frames(1);
    EXPECT_EQ(take(), (Events{"A.start", "A.update"}));
    engine.frames(2);
    EXPECT_EQ(take(), (Events{"A.update", "A.update"}));
}

TEST_F(LifecycleTest, ObjectInactiveAtCreationWakesAtItsFirstActivation) {
    Node* parent = tree().create_node("P");
    parent->set_active(false);
    Node* child = tree().create_node("C", parent);
    auto* probe = child->add_component<Probe>("C");
    // The child's own flag stays true; it is the parent that keeps it inactive. Hence no awake
    // even after two frames.
    EXPECT_TRUE(child->active_self());
    EXPECT_FALSE(child->active_in_hierarchy());
    engine.frames(2);
    EXPECT_EQ(take(), Events{});
    EXPECT_FALSE(probe->awoken());

    parent->set_active(true);
    // Activating the parent reaches the child's component inside the call; start still waits for
    // the next frame.
    EXPECT_EQ(take(), (Events{"C.awake", "C.enable"}));
    engine.frames(1);
    EXPECT_EQ(take(), (Events{"C.start", "C.update"}));

    // Later activations only enable and disable: no second awake or start.
    parent->set_active(false);
    EXPECT_EQ(take(), Events{"C.disable"});
    engine.frames(1);
    EXPECT_EQ(take(), Events{});
    parent->set_active(true);
    engine.frames(1);
    EXPECT_EQ(take(), (Events{"C.enable", "C.update"}));
}

TEST(Lifecycle, ComponentsAddedOrActivatedDuringAFrameStartInTheNext) {
    // A on the first object adds B to a later object and activates C's
    // object, from its update or from its own start; B and C are later in
    // the frame order than A, so only the contract keeps them for the next
    // frame.
    struct Case {
        const char* during;
        bool from_start;
        Events that_frame, next_frame;
    };
    // With start as the trigger, B and C wake before A.update, because the starts of a frame run
    // ahead of its updates. Even so, B and C neither start nor update in that frame. In the next
    // one both start before any update.
    const Case cases[] = {
        {"update", false, {"A.update", "B.awake", "B.enable", "C.awake", "C.enable"},
         {"B.start", "C.start", "A.update", "B.update", "C.update"}},
        {"start", true, {"A.start", "B.awake", "B.enable", "C.awake", "C.enable", "A.update"},
         {"B.start", "C.start", "A.update", "B.update", "C.update"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.during);
        journal.clear();
        TestEngine fresh{"lifecycle-during"};
        SceneTree& t = fresh->tree();
        Node* a = t.create_node("A");
        Node* x = t.create_node("X");
        Node* y = t.create_node("Y");
        // Inactive before C is added, so C does not wake until the callback activates the object.
        y->set_active(false);
        y->add_component<Probe>("C");
        auto act = [x, y](Probe&) {
            x->add_component<Probe>("B");
            y->set_active(true);
        };
        auto* driver = a->add_component<Probe>("A");
        if (c.from_start) {
            driver->on_start = act;
        } else {
            // A starts in the first frame and acts in the update of the second.
            driver->on_update = [&](Probe& p) {
                // The count is already 1 during the first frame's update. Testing for 2 makes A
                // act once, so later frames do not add another B.
                if (fresh->time().frame_count() == 2) act(p);
            };
            // Gets A's start out of the way. In the other case no frame may run here, since start
            // comes once and is itself the trigger.
            fresh.frames(1);
        }
        take();

        fresh.frames(1);
        EXPECT_EQ(take(), c.that_frame);
        fresh.frames(1);
        EXPECT_EQ(take(), c.next_frame);
    }
}

TEST_F(LifecycleTest, UpdateRunsAtTimeScaleZeroWithAZeroDelta) {
    std::vector<double> scaled, unscaled;
    auto* probe = tree().create_node("N")->add_component<Probe>("A");
    probe->on_update = [&](Probe&) {
        scaled.push_back(engine->time().delta_time());
        unscaled.push_back(engine->time().unscaled_delta_time());
    };
    // Scale zero stops game time but not the frames: the update is still called three times with a
    // delta of 0, while the unscaled clock advances by 1/60 each time.
    engine->time().set_time_scale(0);
    engine.frames(3);
    EXPECT_EQ(scaled, (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(unscaled, (std::vector<double>{1.0 / 60, 1.0 / 60, 1.0 / 60}));
    EXPECT_EQ(engine->time().time(), 0);
    EXPECT_DOUBLE_EQ(engine->time().unscaled_time(), 3.0 / 60);
}

TEST_F(LifecycleTest, DisabledComponentWakesButNeitherStartsNorUpdatesUntilEnabled) {
    Node* node = tree().create_node("N");
    node->set_active(false);
    auto* probe = node->add_component<Probe>("A");
    probe->set_enabled(false);
    node->set_active(true);
    // Awake depends on the object being active and enable also on the component's own flag, so
    // just the first of the two comes here.
    EXPECT_EQ(take(), Events{"A.awake"});
    engine.frames(2);
    EXPECT_EQ(take(), Events{});

    probe->set_enabled(true);
    EXPECT_EQ(take(), Events{"A.enable"});
    engine.frames(1);
    EXPECT_EQ(take(), (Events{"A.start", "A.update"}));
    probe->set_enabled(false);
    engine.frames(1);
    probe->set_enabled(true);
    engine.frames(1);
    // The frame between the two calls adds nothing, and enabling again does not repeat start.
    EXPECT_EQ(take(), (Events{"A.disable", "A.enable", "A.update"}));
}

TEST(Lifecycle, UpdateOrderFollowsEveryChangeOfTheTreeFromTheNextFrame) {
    // This test does without the fixture, so it registers the class whose order of -10 the case
    // with the added component relies on.
    TypeRegistry::instance().add<EarlyProbe>("CoreTestEarlyProbe");
    // Roots A, B, C with one probe each; every case changes the tree
    // between frames and reads the order of the next frame's updates.
    struct Case {
        const char* change;
        std::function<void(SceneTree&, Node&, Node&, Node&)> apply;
        Events updates;
    };
    // Updates follow the tree depth first, a parent before its children. Moving A to index 1 of A,
    // B, C gives B, A, C; placing it under C gives B, C, A. A kept root goes behind the others. E
    // comes first although it sits on the second root, because class order outranks position.
    const Case cases[] = {
        {"sibling moved first", [](SceneTree&, Node&, Node&, Node& c) { c.set_as_first_sibling(); },
         {"C.update", "A.update", "B.update"}},
        {"sibling index", [](SceneTree&, Node& a, Node&, Node&) { a.set_sibling_index(1); },
         {"B.update", "A.update", "C.update"}},
        {"re-parented under a later root", [](SceneTree&, Node& a, Node&, Node& c) { a.set_parent(&c); },
         {"B.update", "C.update", "A.update"}},
        {"kept across loads", [](SceneTree& t, Node& a, Node&, Node&) { t.keep(&a); },
         {"B.update", "C.update", "A.update"}},
        {"component added before", [](SceneTree&, Node&, Node& b, Node&) {
             b.add_component<EarlyProbe>("E");
         }, {"E.update", "A.update", "B.update", "C.update"}},
        {"object destroyed", [](SceneTree&, Node&, Node& b, Node&) { b.destroy(); }, {"A.update", "C.update"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        journal.clear();
        TestEngine fresh{"lifecycle-order"};
        SceneTree& t = fresh->tree();
        Node* a = t.create_node("A");
        Node* b = t.create_node("B");
        // Named cc because c is already the case being run.
        Node* cc = t.create_node("C");
        a->add_component<Probe>("A");
        b->add_component<Probe>("B");
        cc->add_component<Probe>("C");
        // Lets the three probes start and the original order come into use, so the change has an
        // established order to replace.
        fresh.frames(1);
        c.apply(t, *a, *b, *cc);
        fresh.frames(1);  // a new component starts here
        // Drops the starts and the hooks caused by the change itself, leaving one frame of pure
        // updates to compare.
        journal.clear();
        fresh.frames(1);
        EXPECT_EQ(take(), c.updates);
    }
}

TEST_F(LifecycleTest, FramePassesWalkOnlyComponentsWithPerFrameHooks) {
    TypeRegistry::instance().add<Quiet>("CoreTestQuiet");
    TypeRegistry::instance().add<InheritsUpdate>("CoreTestInheritsUpdate");
    Node* a = tree().create_node("A");
    a->add_component<Quiet>();
    a->add_component<InheritsUpdate>("I");
    a->add_component<Probe>("P");  // not registered: counts as having hooks
    take();
    engine.frames(1);
    EXPECT_EQ(take(), (Events{"quiet.start", "I.start", "P.start", "I.update", "P.update"}));
    // The full order counts all three components, as each may need a start; the second list holds
    // just the two with per-frame work.
    EXPECT_EQ(tree().frame_order()->size(), 3u);
    EXPECT_EQ(tree().frame_hooks()->size(), 2u) << "the quiet one starts but has nothing to do each frame";

    // The list follows the tree: components added, disabled, moved, destroyed.
    Node* b = tree().create_node("B");
    Probe* late = b->add_component<Probe>("L");
    take();
    engine.frames(1);
    EXPECT_EQ(take(), (Events{"L.start", "I.update", "P.update", "L.update"}));
    b->set_as_first_sibling();
    late->set_enabled(false);
    EXPECT_EQ(take(), Events{"L.disable"});
    engine.frames(1);
    EXPECT_EQ(take(), (Events{"I.update", "P.update"}));
    late->set_enabled(true);
    EXPECT_EQ(take(), Events{"L.enable"});
    engine.frames(1);
    EXPECT_EQ(take(), (Events{"L.update", "I.update", "P.update"}));
    a->set_active(false);
    take();
    engine.frames(1);
    EXPECT_EQ(take(), (Events{"L.update"}));
    b->destroy();
    // A frame passes after the destruction and its events are discarded, so the last check looks
    // at a frame in which nothing is left to update.
    engine.frames(1);
    take();
    engine.frames(1);
    EXPECT_EQ(take(), Events{});
}

TEST(EngineSystems, ALookupByTypeSeesSystemsAddedAfterIt) {
    struct Counter : System {};
    struct Other : System {};
    TestEngine fresh{"systems"};
    EXPECT_EQ(fresh->system<Counter>(), nullptr);
    auto& counter = fresh->add_system(std::make_unique<Counter>());
    // The same lookup came back null a moment ago, so a remembered miss must not outlive the
    // adding of a system.
    EXPECT_EQ(fresh->system<Counter>(), &counter);
    EXPECT_EQ(fresh->system<Other>(), nullptr);
    EXPECT_EQ(fresh->system<System>(), fresh->system<Counter>());  // the first that is one
}

TEST_F(LifecycleTest, ClassOrderGoesBeforeHierarchyOrder) {
    // On the first root yet expected last, because its class order is 10. E is on a nested child
    // yet comes first with -10. P and Q have no order of their own and keep their tree order
    // between the two.
    tree().create_node("first")->add_component<LateProbe>("L");
    Node* second = tree().create_node("second");
    second->add_component<Probe>("P");
    tree().create_node("child", second)->add_component<EarlyProbe>("E");
    tree().create_node("third")->add_component<Probe>("Q");
    take();
    engine.frames(1);
    // Every start comes before the first update, and both passes use the same order.
    EXPECT_EQ(take(), (Events{"E.start", "P.start", "Q.start", "L.start", "E.update", "P.update", "Q.update",
                              "L.update"}));
}

TEST_F(LifecycleTest, BackgroundIsPauseThenFocusAndBackInReverse) {
    tree().create_node("A")->add_component<Probe>("A");
    tree().create_node("B")->add_component<Probe>("B");
    engine.frames(1);
    take();
    int64_t frames = engine->time().frame_count();
    double real = engine->time().realtime_since_startup();
    double game = engine->time().time();

    engine->background(30);
    // Each notice reaches all components before the next one begins. The return mirrors the kinds
    // of notice, focus before pause, but within a kind A still comes before B.
    EXPECT_EQ(take(), (Events{"A.pause(true)", "B.pause(true)", "A.focus(false)", "B.focus(false)", "A.focus(true)",
                              "B.focus(true)", "A.pause(false)", "B.pause(false)"}));
    // The 30 seconds count as real time alone: no frame runs and game time stands still, so timers
    // on game time do not jump.
    EXPECT_EQ(engine->time().frame_count(), frames);
    EXPECT_DOUBLE_EQ(engine->time().realtime_since_startup(), real + 30);
    EXPECT_EQ(engine->time().time(), game);

    engine->application_focus(false);
    // Losing focus by itself sends no pause.
    EXPECT_EQ(take(), (Events{"A.focus(false)", "B.focus(false)"}));
}

TEST_F(LifecycleTest, QuitNotifiesOnceAndEndsTheLoop) {
    tree().create_node("A")->add_component<Probe>("A");
    engine.frames(1);
    take();
    engine->quit();
    // The second call must not notify again, hence the single A.quit below.
    engine->quit();
    EXPECT_EQ(take(), Events{"A.quit"});
    EXPECT_TRUE(engine->quit_requested());
    int64_t frames = engine->time().frame_count();
    engine.frames(5);
    // Five frames were asked for and none ran, since quitting has ended the loop.
    EXPECT_EQ(engine->time().frame_count(), frames);
}

TEST_F(LifecycleTest, AThrowingCallbackIsLoggedAndTheFrameGoesOn) {
    LogCapture log;
    auto* broken = tree().create_node("A")->add_component<Probe>("A");
    broken->on_update = [](Probe&) { throw std::runtime_error("update broke"); };
    tree().create_node("B")->add_component<Probe>("B");
    take();
    engine.frames(2);
    // A.update is noted before the callback throws. B still updates in the same frame, and A is
    // called again in the next: a throwing component is not switched off.
    EXPECT_EQ(take(), (Events{"A.start", "B.start", "A.update", "B.update", "A.update", "B.update"}));
    EXPECT_EQ(log.count("update broke"), 2u);
    EXPECT_TRUE(log.contains(LogLevel::Exception, "update broke"));
}

TEST_F(LifecycleTest, StartRunsOnceEvenWhenEnabledLate) {
    auto* probe = tree().create_node("A")->add_component<Probe>("A");
    // Disabled before its first frame, so frame one brings neither start nor update. Frame two
    // brings both, and frame three just an update, although the component was switched off and on
    // in between: one start and two updates in all.
    probe->set_enabled(false);
    engine.frames(1);
    probe->set_enabled(true);
    engine.frames(1);
    probe->set_enabled(false);
    probe->set_enabled(true);
    engine.frames(1);
    Events events = take();
    EXPECT_EQ(std::count(events.begin(), events.end(), "A.start"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "A.update"), 2);
}

TEST_F(LifecycleTest, ReparentingUnderAnInactiveParentDisables) {
    Node* hidden = tree().create_node("Hidden");
    hidden->set_active(false);
    Node* node = tree().create_node("N");
    node->add_component<Probe>("A");
    engine.frames(1);
    take();
    node->set_parent(hidden);
    EXPECT_FALSE(node->active_in_hierarchy());
    // Moving under an inactive parent disables at once, inside set_parent. Coming back to the root
    // with a null parent enables again, without a second awake.
    EXPECT_EQ(take(), Events{"A.disable"});
    node->set_parent(nullptr);
    EXPECT_TRUE(node->active_in_hierarchy());
    EXPECT_EQ(take(), Events{"A.enable"});
}

}  // namespace
