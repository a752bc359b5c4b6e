/*
 * Counts frame time for registered timers and runs their callbacks. A started timer waits in a
 * pending list until post_update merges it into the running list, ticks a snapshot of that list
 * and drops the finished ones. A cancel made inside a callback is noticed right after that
 * callback returns.
 */
#include "engine/tween/timer.h"

#include <algorithm>

#include "engine/core/guard.h"

namespace engine {

namespace {
// Slack in seconds, so rounding in the summed frame times does not push an interval or the end to
// the next frame.
constexpr double epsilon = 1e-7;
}

std::shared_ptr<Timer> Timer::start(Options options) {
    std::shared_ptr<Timer> timer(new Timer(std::move(options)));
    TimerManager::instance().add(timer);
    return timer;
}

bool Timer::tick(double scaled_dt, double real_dt) {
    if (cancelled_ || done_) return false;
    // has_owner_ tells a dead owner from none given, as both read null here.
    if (has_owner_ && !owner_.get()) {
        cancelled_ = true;
        return false;
    }
    if (paused_) return true;
    double dt = options_.real_time ? real_dt : scaled_dt;
    elapsed_ += dt;
    since_update_ += dt;
    double duration = std::max(0.0, options_.duration);

    auto report = [&](double at) {
        if (options_.on_update) guarded("timer update", [&] { options_.on_update(std::min(at, duration)); });
    };
    if (options_.interval > 0) {
        while (since_update_ >= options_.interval - epsilon && !cancelled_) {
            since_update_ -= options_.interval;
            // With interval 0.5 and duration 2, a first step of 1.2 reports 0.5, then 1.0, and
            // leaves 0.2 for later ticks.
            report(elapsed_ - since_update_);
        }
    } else {
        report(elapsed_);
    }
    if (cancelled_) return false;

    if (elapsed_ >= duration - epsilon) {
        if (options_.on_complete) guarded("timer completion", options_.on_complete);
        if (cancelled_) return false;
        if (!options_.loop) {
            done_ = true;
            return false;
        }
        // Carries the overshoot into the next loop: 2.1 of 2 restarts at 0.1. The clamp covers an
        // end taken up to epsilon early.
        elapsed_ = duration > 0 ? std::max(0.0, elapsed_ - duration) : 0;
    }
    return true;
}

TimerManager& TimerManager::instance() {
    Engine& engine = Engine::current();
    if (auto* m = engine.system<TimerManager>()) return *m;
    return engine.add_system(std::make_unique<TimerManager>());
}

void TimerManager::add(std::shared_ptr<Timer> timer) {
    timer->created_frame_ = Engine::current().time().frame_count();
    added_.push_back(std::move(timer));
}

void TimerManager::cancel_all() {
    for (auto& t : timers_) t->cancel();
    for (auto& t : added_) t->cancel();
}

void TimerManager::post_update() {
    const Time& time = Engine::current().time();
    timers_.insert(timers_.end(), added_.begin(), added_.end());
    added_.clear();
    // Callbacks may start or cancel timers: run over a snapshot. A timer made
    // during this frame has seen none of its time yet.
    auto snapshot = timers_;
    for (auto& t : snapshot) {
        bool fresh = t->created_frame_ == time.frame_count();
        t->tick(fresh ? 0 : time.delta_time(), fresh ? 0 : time.realtime_delta_time());
    }
    // Erasing after the loop also drops timers that a later callback cancelled.
    std::erase_if(timers_, [](const std::shared_ptr<Timer>& t) { return t->done(); });
}

}  // namespace engine
