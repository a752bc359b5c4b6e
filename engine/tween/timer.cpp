#include "engine/tween/timer.h"

#include <algorithm>

#include "engine/core/guard.h"

namespace engine {

namespace {
constexpr double epsilon = 1e-7;
}

std::shared_ptr<Timer> Timer::start(Options options) {
    std::shared_ptr<Timer> timer(new Timer(std::move(options)));
    TimerManager::instance().add(timer);
    return timer;
}

bool Timer::tick(double scaled_dt, double real_dt) {
    if (cancelled_ || done_) return false;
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
        elapsed_ = duration > 0 ? std::max(0.0, elapsed_ - duration) : 0;
    }
    return true;
}

TimerManager& TimerManager::instance() {
    Engine& engine = Engine::current();
    if (auto* m = engine.system<TimerManager>()) return *m;
    return engine.add_system(std::make_unique<TimerManager>());
}

void TimerManager::cancel_all() {
    for (auto& t : timers_) t->cancel();
    for (auto& t : added_) t->cancel();
}

void TimerManager::post_update() {
    const Time& time = Engine::current().time();
    // A timer made during the frame takes its first step with no time passed.
    auto fresh = std::move(added_);
    added_.clear();
    auto snapshot = timers_;
    for (auto& t : snapshot) t->tick(time.delta_time(), time.unscaled_delta_time());
    for (auto& t : fresh) t->tick(0, 0);
    timers_.insert(timers_.end(), fresh.begin(), fresh.end());
    std::erase_if(timers_, [](const std::shared_ptr<Timer>& t) { return t->done(); });
}

}  // namespace engine
