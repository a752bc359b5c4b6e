#include "engine/routine/scheduler.h"

#include <algorithm>
#include <exception>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/engine.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        log_exception(std::string("routine: ") + e.what());
    } catch (...) {
        log_exception("routine: unknown exception");
    }
}

Routine::promise_type::NestedAwaiter Routine::promise_type::await_transform(Routine nested) {
    RoutineHandle child{};
    if (owner && nested) child = Engine::current().scheduler().start(*owner, std::move(nested));
    return NestedAwaiter{this, child};
}

bool Routine::promise_type::NestedAwaiter::await_ready() const noexcept {
    return !child || !Engine::current().scheduler().running(child);
}

Scheduler::~Scheduler() { clear(); }

RoutineHandle Scheduler::start(Component& owner, Routine routine) {
    if (!routine) return {};
    // A routine never runs on an inactive object: refuse it rather than run
    // its first step and drop it at the next resume.
    if (!owner.node().active_in_hierarchy() || owner.destroy_pending()) {
        log_error("Routine couldn't be started because the object \"" + owner.node().name() +
                  "\" is inactive or destroyed");
        return {};
    }
    Routine::Handle handle = routine.release();
    handle.promise().owner = &owner;
    entries_.push_back(Entry{next_id_++, handle, Weak<Component>(&owner), time_.frame_count()});
    uint64_t id = entries_.back().id;
    step(entries_.back());
    return RoutineHandle{id};
}

void Scheduler::step(Entry& entry) {
    uint64_t id = entry.id;
    entry.running = true;
    entry.handle.promise().wait = std::monostate{};
    entry.handle.resume();  // exceptions are caught by the promise
    // The deque may have grown during the step; find the entry again.
    Entry* again = find(id);
    if (!again) return;
    again->running = false;
    again->frame = time_.frame_count();
    if (again->handle.done()) again->done = true;
    if (again->done) {
        resume_waiting_on(id);
        return;
    }
    arm(*again);
}

void Scheduler::resume_waiting_on(uint64_t id) {
    // A routine that waits for another goes on as soon as that one ends, in
    // the same pass, rather than a frame later.
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& entry = entries_[i];
        if (entry.done || entry.running) continue;
        auto* w = std::get_if<WaitForRoutine>(&entry.handle.promise().wait);
        if (!w || w->routine.id != id) continue;
        Component* owner = entry.owner.get();
        if (!owner || owner->destroy_pending() || !owner->node().active_in_hierarchy()) {
            entry.done = true;
            continue;
        }
        step(entries_[i]);
    }
}

void Scheduler::arm(Entry& entry) {
    const Wait& wait = entry.handle.promise().wait;
    if (auto* w = std::get_if<WaitForSeconds>(&wait)) entry.wake_scaled = time_.time() + w->seconds;
    if (auto* w = std::get_if<WaitForSecondsRealtime>(&wait))
        entry.wake_real = time_.realtime_since_startup() + w->seconds;
}

bool Scheduler::ready(const Entry& entry, bool end_of_frame) const {
    const Wait& wait = entry.handle.promise().wait;
    if (end_of_frame) return std::holds_alternative<WaitForEndOfFrame>(wait);
    if (std::holds_alternative<WaitForEndOfFrame>(wait)) return false;
    if (time_.frame_count() <= entry.frame) return false;
    return std::visit(
        [&](auto& w) -> bool {
            using W = std::decay_t<decltype(w)>;
            if constexpr (std::is_same_v<W, WaitForSeconds>) return Time::due(time_.time(), entry.wake_scaled);
            else if constexpr (std::is_same_v<W, WaitForSecondsRealtime>)
                return Time::due(time_.realtime_since_startup(), entry.wake_real);
            else if constexpr (std::is_same_v<W, WaitCondition>) {
                try {
                    return !w.condition || !*w.condition || (*w.condition)();
                } catch (const std::exception& e) {
                    log_exception(std::string("routine condition: ") + e.what());
                    return true;
                } catch (...) {
                    log_exception("routine condition: unknown exception");
                    return true;
                }
            } else if constexpr (std::is_same_v<W, WaitForRoutine>) return !running(w.routine);
            else return true;
        },
        wait);
}

void Scheduler::resume_after_update() {
    // Index loop: routines started while stepping are appended and wait at
    // least until the next frame.
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& entry = entries_[i];
        if (entry.done || entry.running) continue;
        Component* owner = entry.owner.get();
        if (!owner || owner->destroy_pending() || !owner->node().active_in_hierarchy()) {
            entry.done = true;
            continue;
        }
        if (ready(entry, false)) step(entries_[i]);
    }
    collect();
}

void Scheduler::resume_end_of_frame() {
    // Routines started during this pass wait for the next frame's end.
    const size_t count = entries_.size();
    for (size_t i = 0; i < count && i < entries_.size(); ++i) {
        Entry& entry = entries_[i];
        if (entry.done || entry.running) continue;
        Component* owner = entry.owner.get();
        if (!owner || owner->destroy_pending() || !owner->node().active_in_hierarchy()) {
            entry.done = true;
            continue;
        }
        if (ready(entry, true)) step(entries_[i]);
    }
}

void Scheduler::finish(Entry& entry) {
    if (entry.handle) entry.handle.destroy();
    entry.handle = {};
}

void Scheduler::collect() {
    // Frames are destroyed only once the list is consistent again: the
    // destructors of a routine's locals may start or stop routines.
    std::vector<Entry> dead;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (!it->done && !it->owner.get()) it->done = true;
        if (it->done && !it->running) {
            dead.push_back(*it);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& entry : dead) finish(entry);
    std::erase_if(delayed_, [](const Delayed& d) { return d.cancelled || !d.owner.get(); });
}

void Scheduler::clear() {
    std::deque<Entry> all;
    all.swap(entries_);
    for (auto& entry : all) finish(entry);
    // Anything started by those destructors goes as well.
    for (auto& entry : entries_) finish(entry);
    entries_.clear();
    delayed_.clear();
}

// Entries stay in start order, which is id order: appended with rising
// ids, erased without reordering.
Scheduler::Entry* Scheduler::find(uint64_t id) {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), id,
                               [](const Entry& entry, uint64_t wanted) { return entry.id < wanted; });
    return it != entries_.end() && it->id == id ? &*it : nullptr;
}

const Scheduler::Entry* Scheduler::find(uint64_t id) const { return const_cast<Scheduler*>(this)->find(id); }

void Scheduler::stop(RoutineHandle handle) {
    if (Entry* entry = find(handle.id)) entry->done = true;
}

void Scheduler::stop_owned_by(const Component& owner) {
    for (auto& entry : entries_)
        if (entry.owner.get() == &owner) entry.done = true;
}

void Scheduler::release_owned_by(const Component& owner) {
    // Index loop: a frame's destructors may start routines elsewhere. The
    // entries stay in the list, done, until the next collect; a routine
    // running right now (one that destroyed its own owner) ends there.
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& entry = entries_[i];
        if (entry.owner.get() != &owner) continue;
        entry.done = true;
        if (entry.running || !entry.handle) continue;
        Routine::Handle handle = std::exchange(entry.handle, {});
        handle.destroy();
    }
}

bool Scheduler::running(RoutineHandle handle) const {
    const Entry* entry = find(handle.id);
    return entry && !entry->done;
}

size_t Scheduler::routine_count() const {
    size_t n = 0;
    for (auto& entry : entries_)
        if (!entry.done) ++n;
    return n;
}

void Scheduler::invoke(Component& owner, std::string method, double seconds, bool unscaled) {
    double now = unscaled ? time_.unscaled_time() : time_.time();
    delayed_.push_back(Delayed{Weak<Component>(&owner), std::move(method), {}, now + seconds, unscaled});
}

void Scheduler::call_later(Component& owner, double seconds, std::function<void()> fn, bool unscaled) {
    double now = unscaled ? time_.unscaled_time() : time_.time();
    delayed_.push_back(Delayed{Weak<Component>(&owner), {}, std::move(fn), now + seconds, unscaled});
}

void Scheduler::cancel_invoke(const Component& owner, const std::string* method) {
    for (auto& d : delayed_)
        if (d.owner.get() == &owner && (!method || (d.method == *method && !d.fn))) d.cancelled = true;
}

bool Scheduler::is_invoking(const Component& owner, const std::string& method) const {
    for (auto& d : delayed_)
        if (!d.cancelled && d.owner.get() == &owner && d.method == method && !d.fn) return true;
    return false;
}

void Scheduler::run_delayed_calls() {
    // Calls scheduled while running wait for a later frame.
    size_t count = delayed_.size();
    for (size_t i = 0; i < count; ++i) {
        if (delayed_[i].cancelled) continue;
        double now = delayed_[i].unscaled ? time_.unscaled_time() : time_.time();
        if (!Time::due(now, delayed_[i].due)) continue;
        delayed_[i].cancelled = true;
        Component* owner = delayed_[i].owner.get();
        if (!owner || owner->destroy_pending()) continue;
        if (delayed_[i].fn) {
            auto fn = std::move(delayed_[i].fn);
            guarded("delayed call", [&] { fn(); });
        } else {
            std::string method = delayed_[i].method;
            // Delayed calls reach private methods too, as messages do.
            guarded("invoke " + method, [&] { TypeRegistry::instance().call(*owner, method, nullptr, false); });
        }
    }
    std::erase_if(delayed_, [](const Delayed& d) { return d.cancelled || !d.owner.get(); });
}

}  // namespace engine
