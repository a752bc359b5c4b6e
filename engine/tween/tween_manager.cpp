/*
 * Keeps the running tweens and steps them once per post_update. New tweens wait in added_, which
 * post_update merges into tweens_ before stepping. Kills only set flags, so entries leave the
 * lists in the final sweep of post_update or through take().
 */
#include "engine/tween/tween_manager.h"

#include <algorithm>

namespace engine {

TweenManager& TweenManager::instance() {
    Engine& engine = Engine::current();
    if (auto* m = engine.system<TweenManager>()) return *m;
    return engine.add_system(std::make_unique<TweenManager>());
}

void TweenManager::add(std::shared_ptr<Tween> tween) {
    if (Engine::has_current()) tween->created_frame_ = Engine::current().time().frame_count();
    added_.push_back(std::move(tween));
}

std::shared_ptr<Tween> TweenManager::take(Tween* tween) {
    for (auto* list : {&tweens_, &added_}) {
        auto it = std::find_if(list->begin(), list->end(), [tween](auto& t) { return t.get() == tween; });
        if (it != list->end()) {
            auto owned = std::move(*it);
            list->erase(it);
            return owned;
        }
    }
    return nullptr;
}

// Finished and killed tweens stay in the lists until the sweep, so they have to be filtered out
// here.
size_t TweenManager::count() const {
    auto live = [](const std::shared_ptr<Tween>& t) { return !t->killed() && !t->completed(); };
    return size_t(std::count_if(tweens_.begin(), tweens_.end(), live) +
                  std::count_if(added_.begin(), added_.end(), live));
}

void TweenManager::kill_for(const Object& object, bool complete) {
    // A completion callback run by kill() may add or take tweens, which would change the lists
    // during the loop.
    auto snapshot = tweens_;
    snapshot.insert(snapshot.end(), added_.begin(), added_.end());
    for (auto& t : snapshot) {
        if (t->target_.get() == &object || t->host_.get() == &object) TweenRef(t).kill(complete);
    }
}

void TweenManager::kill_all() {
    for (auto& t : tweens_) t->killed_ = true;
    for (auto& t : added_) t->killed_ = true;
}

void TweenManager::post_update() {
    tweens_.insert(tweens_.end(), std::make_move_iterator(added_.begin()), std::make_move_iterator(added_.end()));
    // Tweens made by the callbacks below land in added_ again and wait for the next post_update.
    added_.clear();
    const Time& time = Engine::current().time();
    // Callbacks may make, kill or sequence tweens: run over a snapshot.
    auto snapshot = tweens_;
    for (auto& t : snapshot) {
        // A callback earlier in this pass may have moved this tween into a sequence, which now
        // steps it.
        if (t->parent_) continue;
        // Time counts from the tween's making: one made during this frame has
        // seen none of it yet.
        double dt = t->unscaled_ ? time.unscaled_delta_time() : time.delta_time();
        t->advance(t->created_frame_ == time.frame_count() ? 0 : dt);
    }
    std::erase_if(tweens_, [](const std::shared_ptr<Tween>& t) { return t->killed_ || t->completed_ || t->parent_; });
}

}  // namespace engine
