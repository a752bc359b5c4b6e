/*
 * Checks routines that run without a component of their own. Each one started gets a runner object
 * at the root of the scene, which goes when the routine ends or the scene is replaced. A small
 * polling routine counts its steps, so the tests can tell when it ran.
 */
#include <gtest/gtest.h>

#include "engine/routine/routine.h"
#include "engine/scene/scene_tree.h"
#include "framework/utils/global_coroutine.h"
#include "tests/framework/framework_fixture.h"

namespace framework_tests {

using com::tavrin::kelvos::GlobalCoroutine;

class GlobalCoroutineTest : public FrameworkTest {
protected:
    // Runner objects still in the scene, those about to go included.
    size_t runners() {
        // A root with a destroy pending is not counted, so a runner drops out as soon as its end
        // is marked, a frame before it leaves the scene.
        size_t n = 0;
        for (engine::Node* root : tree().active_scene().roots())
            if (root->name() == "GlobalCoroutine" && !root->destroy_pending()) ++n;
        return n;
    }
};

// The routine keeps references to checks and done across its waits, so both must outlive it. With
// until at 1 it ends without waiting at all.
engine::Routine poll(int& checks, bool& done, int until) {
    while (true) {
        ++checks;
        if (checks >= until) break;
        co_await engine::WaitForSeconds{0.1};
    }
    done = true;
}

TEST_F(GlobalCoroutineTest, TheFirstStepRunsAtOnceAndWaitsKeepTheirCadence) {
    int checks = 0;
    bool done = false;
    GlobalCoroutine::Go(poll(checks, done, 1000));
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(runners(), 1u);

    test_engine().frames(60);  // one second at 60 frames a second
    // One step at the start and about ten waits of 0.1 s make roughly 11. The range leaves room
    // for waits that end on whole frames.
    EXPECT_GE(checks, 9);
    EXPECT_LE(checks, 12);
}

TEST_F(GlobalCoroutineTest, EachRoutineHasItsOwnRunnerWhichGoesWhenItEnds) {
    int checks = 0, quick = 0;
    bool done = false, quickDone = false;
    GlobalCoroutine::Go(poll(checks, done, 3));
    GlobalCoroutine::Go(poll(quick, quickDone, 1));  // ends in its first step
    EXPECT_TRUE(quickDone);
    // The quick routine's runner is still among the roots but already marked, hence two roots and
    // one runner until the next frame.
    EXPECT_EQ(tree().active_scene().roots().size(), 2u);
    EXPECT_EQ(runners(), 1u);
    test_engine().frames(1);
    EXPECT_EQ(tree().active_scene().roots().size(), 1u);

    test_engine().seconds(0.5);
    EXPECT_TRUE(done);
    EXPECT_EQ(checks, 3);
    EXPECT_TRUE(tree().active_scene().roots().empty());
}

TEST_F(GlobalCoroutineTest, ASceneLoadEndsAWaitingRoutine) {
    int checks = 0;
    bool done = false;
    GlobalCoroutine::Go(poll(checks, done, 5));
    test_engine().frames(1);
    tree().replace_active_scene("Next");
    // Five checks would need only 0.4 s, so a routine that had survived the load would have
    // finished by now.
    test_engine().seconds(1);
    EXPECT_EQ(checks, 1);
    EXPECT_FALSE(done);
}

}  // namespace framework_tests
