/*
 * Steps a small UI frame by frame and checks what tweens have done to its nodes by then. A frame
 * counts as 1/60 s, so 30 frames are half of a one-second tween. The fixture supplies the canvas
 * and one node; tests create tweens between frames or, through DuringUpdate, inside a component's
 * update, which shifts the timing by one frame. Tweens run in the shared TweenManager and end by
 * completing, by kill or when the object they are tied to is destroyed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tween/tween_manager.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/world_rect.h"
#include "tests/engine/ui_fixture.h"

namespace {

using namespace engine;
using ui_test::UiFixture;

class Tweens : public ::testing::Test, public UiFixture {
protected:
    Tweens() : UiFixture("tween") { node = box("n", canvas, {0, 0}, {10, 10}); }

    // Refers into the node's rect, so tests can also write through it; valid only while node
    // lives.
    Vec2& pos() { return node->rect().anchored_position; }
    size_t running() { return TweenManager::instance().count(); }

    Node* node = nullptr;
};

// Runs `fn` inside a frame's update, as game code makes its tweens.
class DuringUpdate : public Component {
public:
    std::function<void()> fn;
    void update() override {
        // fn is emptied before the call, so it runs in one update only, and a function stored
        // during the call is left for the next.
        if (fn) std::exchange(fn, nullptr)();
    }
};

TEST_F(Tweens, ReachesItsTargetAfterItsDurationWithTheDefaultEase) {
    int completions = 0;
    tween::move_anchored(*node, {100, 0}, 1.0).on_complete([&] { ++completions; });
    frames(30);
    // 1 - (1 - 0.5)^2 = 0.75 of the way to 100. At frame 59 the same curve gives about 99.97,
    // still short of the target.
    EXPECT_NEAR(pos().x, 75.f, 0.01f) << "out-quad at half time";
    frames(29);
    EXPECT_LT(pos().x, 100.f);
    EXPECT_EQ(completions, 0);
    frames(1);
    EXPECT_EQ(pos().x, 100.f);
    EXPECT_EQ(completions, 1);
    frames(5);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(running(), 0u);
}

TEST_F(Tweens, LinearEaseAndStartValueTakenAfterTheDelay) {
    tween::move_anchored_x(*node, 100, 1.0).set_ease(Ease::Linear).set_delay(0.5);
    frames(15);
    pos().x = 50;  // moved by someone else during the delay
    frames(15 + 30);
    // 50 + (100 - 50) * 0.5 = 75; a start value taken at creation would give 50.
    EXPECT_NEAR(pos().x, 75.f, 0.01f) << "from 50 at the delay's end, half way";
}

TEST_F(Tweens, MadeDuringAFrameTimeCountsFromThere) {
    auto* host = node->add_component<DuringUpdate>();
    int done = 0;
    host->fn = [&] { tween::move_anchored_x(*node, 60, 1.0).set_ease(Ease::Linear).on_complete([&] { ++done; }); };
    frames(1);
    EXPECT_EQ(pos().x, 0.f) << "no time has passed for it in its own frame";
    // A tween made between frames ends with the 60th frame; this one needs a 61st, as its first
    // counted for nothing.
    frames(59);
    EXPECT_EQ(done, 0);
    frames(1);
    EXPECT_EQ(done, 1);
}

TEST_F(Tweens, ZeroDurationJumpsAtItsNextUpdateAndCompletesThen) {
    auto* host = node->add_component<DuringUpdate>();
    std::vector<std::string> order;
    host->fn = [&] {
        tween::move_anchored(*node, {5, 6}, 0).on_complete([&] { order.push_back("complete"); });
        order.push_back(pos() == Vec2{5, 6} ? "moved at once" : "not yet");
    };
    frames(1);
    // Tweens are updated after the components of the same frame, so fn still sees the old position
    // and completion follows before the frame ends.
    EXPECT_EQ(order, (std::vector<std::string>{"not yet", "complete"}));
    EXPECT_EQ(pos(), (Vec2{5, 6}));
}

TEST_F(Tweens, KilledWithItsTargetOrHost) {
    Node* other = box("other", canvas, {0, 0}, {10, 10});
    auto* image_node = image("img", canvas, {0, 0}, {10, 10});
    Graphic* graphic = image_node->get_component<Image>();
    int completions = 0;
    auto moving = tween::move_anchored_x(*node, 100, 1.0).on_complete([&] { ++completions; });
    auto fading = tween::fade(*graphic, 0, 1.0).on_complete([&] { ++completions; });
    float value = 0;
    // With no target given, the link to other is its only tie to an object.
    auto linked = tween::to(nullptr, 0, 1, [&](float v) { value = v; }, 1.0).set_link(*other);
    frames(10);
    node->destroy();
    tree().destroy(graphic);
    other->destroy();
    // Lets the destructions take effect before value is sampled, so a later change could come only
    // from a setter still running.
    frames(1);
    float seen = value;
    frames(100);
    EXPECT_FALSE(moving.alive());
    EXPECT_FALSE(fading.alive());
    EXPECT_FALSE(linked.alive());
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(value, seen) << "a killed tween's setter runs no more";
    EXPECT_EQ(running(), 0u);
}

TEST_F(Tweens, KillWithOrWithoutCompleting) {
    int completions = 0;
    auto a = tween::move_anchored_x(*node, 100, 1.0).on_complete([&] { ++completions; });
    frames(10);
    float mid = pos().x;
    a.kill();
    frames(60);
    EXPECT_EQ(pos().x, mid);
    EXPECT_EQ(completions, 0);

    auto b = tween::move_anchored_y(*node, 40, 1.0).on_complete([&] { ++completions; });
    b.kill(true);
    EXPECT_EQ(pos().y, 40.f) << "completing jumps to the end";
    EXPECT_EQ(completions, 1);
    // The tween is already finished, so a second kill must not complete it again.
    b.kill(true);
    EXPECT_EQ(completions, 1);

    tween::rotate(*node, 90, 1.0);
    tween::kill(*node, true);
    EXPECT_EQ(node->rect().rotation, 90.f);
}

TEST_F(Tweens, UnscaledTweensRunAtTimeScaleZero) {
    eng().time().set_time_scale(0);
    Node* other = box("other", canvas, {0, 0}, {10, 10});
    // The true here and in delayed_call selects unscaled time; the tween on other has the same
    // length but follows the scaled clock and stays at 0.
    tween::move_anchored_x(*node, 100, 0.5).set_update(true);
    tween::move_anchored_x(*other, 100, 0.5);
    int calls = 0;
    tween::delayed_call(0.25, [&] { ++calls; }, true);
    frames(30);
    EXPECT_EQ(pos().x, 100.f);
    EXPECT_EQ(other->rect().anchored_position.x, 0.f);
    EXPECT_EQ(calls, 1);
}

TEST_F(Tweens, EveryKindDrivesItsProperty) {
    Node* img = image("img", canvas, {0, 0}, {10, 10});
    auto* graphic = img->get_component<Image>();
    auto* group = img->add_component<CanvasGroup>();
    Node* placed = box("placed", canvas, {0, 0}, {10, 10});
    float value = 0;
    tween::scale(*node, 2, 0.5);
    tween::rotate(*node, -80, 0.5);
    tween::fade(*group, 0, 0.5);
    tween::color(*graphic, Color{1, 0, 0, 0.5f}, 0.5);
    tween::move(*placed, {0, 0}, 0.5);
    tween::to(node, [&] { return value; }, [&](float v) { value = v; }, 10, 0.5);
    frames(30);
    EXPECT_EQ(node->rect().scale, (Vec2{2, 2}));
    EXPECT_EQ(node->rect().rotation, -80.f);
    EXPECT_EQ(group->alpha, 0.f);
    EXPECT_EQ(graphic->color, (Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(world_position(*placed), (Vec2{0, 0}));
    EXPECT_EQ(value, 10.f);
}

TEST_F(Tweens, SequencePlaysInOrderWithIntervalsCallbacksAndJoins) {
    std::vector<std::string> log;
    float scale_seen = 0;
    // In frames: rise and scale together from 0 to 15, callback at 15, pause until 45, fall until
    // 60. Eight frames into the fall, y is 30 * (1 - 8/15) = 14.
    tween::sequence()
        .append(tween::move_anchored_y(*node, 30, 0.25).set_ease(Ease::Linear))
        .join(tween::scale(*node, 2, 0.25).set_ease(Ease::Linear))
        .append_callback([&] {
            log.push_back("up");
            scale_seen = node->rect().scale.x;
        })
        .append_interval(0.5)
        .append(tween::move_anchored_y(*node, 0, 0.25).set_ease(Ease::Linear))
        .on_complete([&] { log.push_back("done"); });
    EXPECT_EQ(running(), 1u) << "the parts belong to the sequence";
    frames(15);
    EXPECT_EQ(pos().y, 30.f);
    EXPECT_EQ(log, std::vector<std::string>{"up"});
    EXPECT_EQ(scale_seen, 2.f) << "joined parts run together";
    frames(30);
    EXPECT_EQ(pos().y, 30.f) << "the interval";
    frames(8);
    EXPECT_GT(pos().y, 0.f);
    EXPECT_LT(pos().y, 30.f);
    frames(7);
    EXPECT_EQ(pos().y, 0.f);
    EXPECT_EQ(log, (std::vector<std::string>{"up", "done"}));
}

TEST_F(Tweens, LoopsRestartFromTheStartValues) {
    int cycles = 0;
    auto seq = tween::sequence();
    seq.append_interval(0.25)
        .append(tween::move_anchored_y(*node, 30, 0.25).set_ease(Ease::Linear))
        .append(tween::move_anchored_y(*node, 0, 0.25).set_ease(Ease::Linear))
        .append_callback([&] { ++cycles; })
        .set_loops(-1);
    frames(24);  // 0.4 s: 0.15 s into the rise
    // 0.15 of 0.25 s is 0.6 of the rise, and 0.6 * 30 = 18.
    EXPECT_NEAR(pos().y, 18.f, 0.01f);
    frames(21);  // 0.75 s: the end of the first loop
    EXPECT_EQ(cycles, 1);
    EXPECT_NEAR(pos().y, 0.f, 0.01f);
    frames(24);  // the same point of the second loop
    EXPECT_NEAR(pos().y, 18.f, 0.01f);
    frames(45 * 2);
    EXPECT_EQ(cycles, 3);
    // A sequence with endless loops does not complete by itself and would go on driving y.
    seq.kill();

    int finite = 0;
    node->rect().anchored_position.x = 0;
    // Two passes of 30 frames: frame 31 is the first of the second pass, and on_complete waits for
    // frame 60.
    tween::move_anchored_x(*node, 10, 0.5).set_loops(2).on_complete([&] { ++finite; });
    frames(31);
    EXPECT_LT(pos().x, 10.f) << "restarted from 0";
    frames(29);
    EXPECT_EQ(pos().x, 10.f);
    EXPECT_EQ(finite, 1);
}

TEST_F(Tweens, ACallbackMayKillItsOwnAndMakeNewTweens) {
    TweenRef first;
    int second_done = 0;
    // The tween lasts 6 frames, and after the second x is 10 * (1 - (4/6)^2) = 5.56, so the kill
    // comes well before 10. Another update after the kill would make one more tween and raise
    // second_done above 1.
    first = tween::move_anchored_x(*node, 10, 0.1).on_update([&] {
        if (pos().x > 5) {
            first.kill();
            tween::move_anchored_y(*node, 10, 0).on_complete([&] { ++second_done; });
        }
    });
    frames(20);
    EXPECT_FALSE(first.alive());
    EXPECT_LT(pos().x, 10.f);
    EXPECT_EQ(second_done, 1);
}

}  // namespace
