#pragma once
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/routine/routine.h"

namespace engine {

class Component;
class Time;

// Runs routines and delayed calls. Waits resume after the update phase, in
// the order the routines were started; end-of-frame waits resume after the
// overlay pass. A routine dies with its owner, and when its owner's node is
// deactivated.
class Scheduler {
public:
    explicit Scheduler(const Time& time) : time_(time) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    RoutineHandle start(Component& owner, Routine routine);
    void stop(RoutineHandle handle);
    void stop_owned_by(const Component& owner);
    // Stops the owner's routines and destroys their frames now, while the
    // owner is still there for the destructors of their locals. Called just
    // before a component is freed.
    void release_owned_by(const Component& owner);
    bool running(RoutineHandle handle) const;
    size_t routine_count() const;

    void invoke(Component& owner, std::string method, double seconds, bool unscaled);
    void call_later(Component& owner, double seconds, std::function<void()> fn, bool unscaled);
    void cancel_invoke(const Component& owner, const std::string* method);
    bool is_invoking(const Component& owner, const std::string& method) const;

    // Frame loop side.
    void resume_after_update();
    void resume_end_of_frame();
    void run_delayed_calls();
    // Drops every routine and delayed call whose owner is gone.
    void collect();
    void clear();

private:
    struct Entry {
        uint64_t id;
        Routine::Handle handle;
        Weak<Component> owner;
        int64_t frame;  // frame of the last step
        double wake_scaled = 0;
        double wake_real = 0;
        bool running = false;
        bool done = false;
    };
    struct Delayed {
        Weak<Component> owner;
        std::string method;  // empty for a closure
        std::function<void()> fn;
        double due;
        bool unscaled;
        bool cancelled = false;
    };

    void step(Entry& entry);
    void resume_waiting_on(uint64_t id);
    void arm(Entry& entry);
    bool ready(const Entry& entry, bool end_of_frame) const;
    void finish(Entry& entry);
    Entry* find(uint64_t id);
    const Entry* find(uint64_t id) const;

    const Time& time_;
    std::deque<Entry> entries_;
    std::vector<Delayed> delayed_;
    uint64_t next_id_ = 1;
};

}  // namespace engine
