/*
 * Marks the opt-in window complete on a button press and loops the hand animation. The loop runs
 * through two methods: AnimationStart moves the hand and, when that is done, starts
 * HandsAnimation, which waits, puts the hand back and calls AnimationStart again. start does not
 * begin the loop; a caller must make the first AnimationStart call.
 */
#include "game/ui/optin_tutolial.h"

#include "engine/core/log.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"

void OptinTutolial::bind(engine::ClassBinder<OptinTutolial>& b) {
    b.field("OptinWindowObj", &OptinTutolial::OptinWindowObj)
        .field("TapEventObj", &OptinTutolial::TapEventObj)
        .method("AnimationStart", &OptinTutolial::AnimationStart);
}

void OptinTutolial::start() {
    engine::Node* child = node().find_child("Button");
    engine::Button* button = child ? child->get_component<engine::Button>() : nullptr;
    if (!button) {
        engine::log_error("OptinTutolial: （例外）「Button」が見つかりませんでした。");
        return;
    }
    engine::Weak<OptinTutolial> self(this);
    engine::Weak<engine::Button> weakButton(button);
    button->add_listener([self, weakButton] {
        if (OptinTutolial* t = self.get()) t->isOptinTutolialComplete = true;
        if (engine::Button* b = weakButton.get()) b->set_enabled(false);
    });
}

void OptinTutolial::AnimationStart() {
    engine::Node* hands = node().find_child("hands");
    if (!hands) {
        engine::log_error("OptinTutolial: （例外）「hands」が見つかりませんでした。");
        return;
    }
    engine::Weak<OptinTutolial> self(this);
    engine::tween::move_anchored_y(*hands, -166, 2).set_link(*this).on_complete([self] {
        if (OptinTutolial* t = self.get()) t->start_routine(t->HandsAnimation());
    });
}

engine::Routine OptinTutolial::HandsAnimation() {
    co_await engine::WaitForSeconds{1};
    if (engine::Node* hands = node().find_child("hands")) hands->rect().anchored_position = {154, -790};
    AnimationStart();
    // Set at the end of each round, so it first turns true about three seconds in: two for the
    // move and one for the wait.
    isTapStart = true;
}
