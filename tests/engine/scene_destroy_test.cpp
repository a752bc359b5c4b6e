/*
 * Checks what destroying a node or a component does: a deferred destroy takes effect at the end of
 * the frame, an immediate one inside the call. Probes append their disable and destroy callbacks
 * to one file-wide journal, which the fixture clears before each test and the tests compare with
 * an expected sequence. Function hooks on the probes let a test destroy or move objects from
 * inside an update or a destroy callback. Weak handles answer whether an object still exists,
 * because a raw pointer to a destroyed one must not be read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/routine/scheduler.h"
#include "engine/scene/scene_tree.h"
#include "tests/support/test_engine.h"

namespace {

using namespace engine;
using testing_support::TestEngine;
using Events = std::vector<std::string>;

Events journal;

class Probe : public Component {
public:
    explicit Probe(std::string tag) : tag_(std::move(tag)) {}
    std::function<void()> on_update;
    std::function<void()> when_destroyed;

    void update() override {
        if (on_update) on_update();
    }
    void on_disable() override { journal.push_back(tag_ + ".disable"); }
    void on_destroy() override {
        // Written before the hook runs, so whatever the hook destroys lands after this entry:
        // "B.destroy" comes before "C.disable" when B takes C down.
        journal.push_back(tag_ + ".destroy");
        if (when_destroyed) when_destroyed();
    }

private:
    std::string tag_;
};

// The tag is taken by value because the coroutine resumes long after the call. A reference to the
// caller's temporary string would dangle by the time the wait ends.
Routine mark_at_end_of_frame(std::string tag) {
    co_await WaitForEndOfFrame{};
    journal.push_back(tag);
}

class DestroyTest : public ::testing::Test {
protected:
    void SetUp() override { journal.clear(); }
    SceneTree& tree() { return engine->tree(); }
    size_t count(const std::string& event) const { return std::count(journal.begin(), journal.end(), event); }
    TestEngine engine{"destroy"};
};

TEST_F(DestroyTest, DeferredDestroyLeavesTheObjectReadableUntilTheFrameEnds) {
    Node* killer = tree().create_node("Killer");
    Node* parent = tree().create_node("Parent");
    Node* victim = tree().create_node("Victim", parent);
    Node* grandchild = tree().create_node("Leaf", victim);
    victim->add_component<Probe>("V");
    grandchild->add_component<Probe>("G");
    Node* watcher = tree().create_node("Watcher");
    Weak<Node> victim_handle(victim), leaf_handle(grandchild);
    // Uses up frame 1 before the acting probes exist, so the frame run below is number 2, the one
    // both hooks test for.
    engine.frames(1);

    bool seen_in_frame = false;
    // Killer was created before Watcher and so updates first. That order is what lets the watcher
    // look at the victim after the destroy call but within the same frame.
    killer->add_component<Probe>("K")->on_update = [&] {
        if (engine->time().frame_count() != 2) return;
        victim->destroy();
        victim->destroy();  // a second destroy has no further effect
        // Runs on the killer, which survives. The routine has to reach its end-of-frame wait to
        // put a marker ahead of the destroy callbacks.
        killer->get_component<Probe>()->start_routine(mark_at_end_of_frame("end of frame"));
    };
    watcher->add_component<Probe>("W")->on_update = [&] {
        if (engine->time().frame_count() != 2) return;
        // Later in the same frame: still a child, found by name, readable.
        seen_in_frame = parent->child_count() == 1 && parent->find_child("Victim") == victim &&
                        victim_handle && victim->destroy_pending() && victim->name() == "Victim" &&
                        victim->find("Leaf") == grandchild && leaf_handle;
    };
    engine.frames(1);
    EXPECT_TRUE(seen_in_frame);
    EXPECT_FALSE(victim_handle);
    EXPECT_FALSE(leaf_handle);
    EXPECT_EQ(parent->child_count(), 0u);
    EXPECT_EQ(parent->find_child("Victim"), nullptr);
    // Destroy callbacks come after the end-of-frame waits, once each.
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(journal.front(), "end of frame");
    EXPECT_EQ(count("V.destroy"), 1u);
    EXPECT_EQ(count("G.destroy"), 1u);
    EXPECT_EQ(count("V.disable"), 1u);
}

TEST_F(DestroyTest, ImmediateDestroyEndsTheObjectAtOnce) {
    Node* parent = tree().create_node("Parent");
    Node* victim = tree().create_node("Victim", parent);
    Node* leaf = tree().create_node("Leaf", victim);
    victim->add_component<Probe>("V");
    leaf->add_component<Probe>("L");
    Weak<Node> victim_handle(victim), leaf_handle(leaf);
    tree().destroy_immediate(victim);
    EXPECT_FALSE(victim_handle);
    EXPECT_FALSE(leaf_handle);
    EXPECT_EQ(parent->child_count(), 0u);
    // Sorted because this test fixes which callbacks ran, not the order between parent and child.
    std::sort(journal.begin(), journal.end());
    EXPECT_EQ(journal, (Events{"L.destroy", "L.disable", "V.destroy", "V.disable"}));
    journal.clear();
    // One more frame shows that nothing was also queued for later: a second round of callbacks
    // would appear here.
    engine.frames(1);
    EXPECT_EQ(journal, Events{});
}

// The walk must not step onto nodes that its own callback has removed. A2 goes while A1 is
// visited, B1 goes together with B, and the walk still finds its way on to C.
TEST_F(DestroyTest, WalkSurvivesImmediateDestroysFromItsCallback) {
    Node* a = tree().create_node("A");
    tree().create_node("A1", a);
    Node* a2 = tree().create_node("A2", a);
    Node* b = tree().create_node("B");
    tree().create_node("B1", b);
    tree().create_node("C");

    std::vector<std::string> visited;
    tree().walk(
        [&](Node& n) {
            visited.push_back(n.name());
            if (n.name() == "A1") tree().destroy_immediate(a2);  // a later sibling
            // After this call n refers to a destroyed node, so it has to stay the last use of n in
            // the callback.
            if (n.name() == "B") tree().destroy_immediate(&n);  // the visited node, with its child
        },
        false);
    EXPECT_EQ(visited, (std::vector<std::string>{"A", "A1", "B", "C"}));
    EXPECT_EQ(a->child_count(), 1u);
    EXPECT_EQ(tree().active_scene().find_root("B"), nullptr);
}

TEST_F(DestroyTest, UpdateThatDestroysALaterObjectAtOnceSkipsItsUpdate) {
    Node* first = tree().create_node("First");
    Node* second = tree().create_node("Second");
    int second_updates = 0;
    second->add_component<Probe>("S")->on_update = [&] { ++second_updates; };
    first->add_component<Probe>("F")->on_update = [&] {
        // Both update in frame 1. In frame 2 First runs first and removes Second before its turn,
        // and in frame 3 it is gone, which leaves a count of 1.
        if (engine->time().frame_count() == 2) tree().destroy_immediate(second);
    };
    engine.frames(3);
    EXPECT_EQ(second_updates, 1);
    EXPECT_EQ(count("S.destroy"), 1u);
}

TEST_F(DestroyTest, DestroyCallbacksMayDestroyMoreInTheSameFrame) {
    Node* a = tree().create_node("A");
    Node* b = tree().create_node("B");
    Node* c = tree().create_node("C");
    Weak<Node> b_handle(b), c_handle(c);
    // A deferred request made while the frame's pending destroys are already being carried out. It
    // must still be served in this frame, not the next.
    a->add_component<Probe>("A")->when_destroyed = [&] { b->destroy(); };
    b->add_component<Probe>("B")->when_destroyed = [&] { tree().destroy_immediate(c); };
    // Destroying itself again from inside its own destroy callback.
    c->add_component<Probe>("C")->when_destroyed = [&] { tree().destroy_immediate(c); };
    a->destroy();
    engine.frames(1);
    EXPECT_FALSE(b_handle);
    EXPECT_FALSE(c_handle);
    // Each name appears once per hook, so C's call on itself did not start a second round of
    // callbacks.
    EXPECT_EQ(journal, (Events{"A.disable", "A.destroy", "B.disable", "B.destroy", "C.disable", "C.destroy"}));
}

TEST_F(DestroyTest, ReparentingFromADestroyCallbackDoesNotCrash) {
    Node* keep = tree().create_node("Keep");
    Node* doomed = tree().create_node("Doomed");
    Node* child = tree().create_node("Child", doomed);
    Weak<Node> child_handle(child);
    doomed->add_component<Probe>("D")->when_destroyed = [&] {
        // Adding a child to a node that is already going must neither fail nor keep that node in
        // the scene.
        tree().create_node("Spawned", doomed);
        child->set_parent(keep);
    };
    doomed->destroy();
    engine.frames(1);
    EXPECT_TRUE(child_handle);  // moved out before the object went
    EXPECT_EQ(keep->find_child("Child"), child);
    EXPECT_EQ(tree().active_scene().find_root("Doomed"), nullptr);
}

TEST_F(DestroyTest, DestroyedComponentLeavesItsObjectAtTheFrameEnd) {
    Node* node = tree().create_node("N");
    auto* probe = node->add_component<Probe>("P");
    Weak<Component> handle(probe);
    tree().destroy(probe);
    tree().destroy(probe);
    // Until the frame ends the component is only marked, so the handle still holds and the flag
    // can be read.
    EXPECT_TRUE(handle);
    EXPECT_TRUE(probe->destroy_pending());
    engine.frames(1);
    EXPECT_FALSE(handle);
    EXPECT_TRUE(node->components().empty());
    EXPECT_EQ(journal, (Events{"P.disable", "P.destroy"}));
}

TEST_F(DestroyTest, ObjectNeverAwokenIsDestroyedWithoutCallbacks) {
    Node* node = tree().create_node("N");
    // Has to come before add_component, which would otherwise wake the probe at once. Without an
    // awake there is nothing for disable or destroy to pair with, hence the empty journal below.
    node->set_active(false);
    node->add_component<Probe>("P");
    Weak<Node> handle(node);
    node->destroy();
    engine.frames(1);
    EXPECT_FALSE(handle);
    EXPECT_EQ(journal, Events{});
}

}  // namespace
