#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/engine.h"

namespace engine {

// A frame-driven timer: counts `duration` seconds (scaled time, or real
// time when asked), calls on_update(elapsed) every `interval` seconds (every
// frame with interval 0) and on_complete at the end; a looping timer then
// starts over. Checked once a frame (after the updates), so a long frame may
// bring several interval calls at once. Time counts from the timer's making,
// as for tweens. Real time is the frame's move of the real-time clock, so
// a stall of a window that follows the system's clock counts in full.
class Timer {
public:
    struct Options {
        double duration = 0;
        double interval = 0;
        bool loop = false;
        bool real_time = false;     // unscaled: time scale 0 does not stop it
        Object* owner = nullptr;    // cancelled when the owner dies
        std::function<void(double elapsed)> on_update;
        std::function<void()> on_complete;
    };

    // Registers a timer with the current engine's TimerManager.
    static std::shared_ptr<Timer> start(Options options);

    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    void cancel() { cancelled_ = true; }

    bool paused() const { return paused_; }
    bool cancelled() const { return cancelled_; }
    bool done() const { return done_ || cancelled_; }
    double elapsed() const { return elapsed_; }
    double duration() const { return options_.duration; }

private:
    friend class TimerManager;
    explicit Timer(Options options) : options_(std::move(options)), has_owner_(options_.owner != nullptr) {
        owner_ = options_.owner;
    }
    // Advances by the frame's time; false once finished.
    bool tick(double scaled_dt, double real_dt);

    Options options_;
    Weak<Object> owner_;
    bool has_owner_;
    double elapsed_ = 0;
    double since_update_ = 0;
    int64_t created_frame_ = -1;
    bool paused_ = false;
    bool cancelled_ = false;
    bool done_ = false;
};

class TimerManager : public System {
public:
    // The current engine's timer manager, added to it on first use.
    static TimerManager& instance();

    void add(std::shared_ptr<Timer> timer);
    size_t count() const { return timers_.size() + added_.size(); }
    void cancel_all();

    void post_update() override;

private:
    std::vector<std::shared_ptr<Timer>> timers_;
    std::vector<std::shared_ptr<Timer>> added_;
};

}  // namespace engine
