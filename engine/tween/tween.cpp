/*
 * Steps tweens through time and lays out sequences of them. advance() spends a frame's time on the
 * delay first, then on the running pass, and hands a position to the virtual goto_time(), which
 * eases it and calls apply(); a Sequence passes the position on to its children instead. Killing
 * and completing only set flags, which stop further steps until the manager drops the tween.
 */
#include "engine/tween/tween.h"

#include <algorithm>

#include "engine/core/guard.h"
#include "engine/tween/tween_manager.h"

namespace engine {

namespace {
// Frame deltas add up with rounding errors: 60 steps of 1/60 s must reach 1 s.
constexpr double epsilon = 1e-7;
}

bool Tween::target_alive() const { return !has_target_ || target_.get() != nullptr; }

// Turns time into progress: 0.5 s of a 2 s tween gives t = 0.25 before easing. A zero duration
// counts as finished (t = 1), which also avoids the division.
void Tween::goto_time(double time) {
    float t = duration_ > 0 ? float(std::clamp(time / duration_, 0.0, 1.0)) : 1.f;
    apply(evaluate_ease(ease_, t));
}

bool Tween::advance(double dt) {
    if (killed_ || completed_) return false;
    if ((has_host_ && !host_.get()) || !target_alive()) {
        killed_ = true;
        return false;
    }
    if (paused_) return true;
    if (delay_elapsed_ < delay_) {
        delay_elapsed_ += dt;
        if (delay_elapsed_ < delay_ - epsilon) return true;
        // Time beyond the delay goes to the tween: with a delay of 0.5, 0.4 already waited and dt
        // 0.2, the first step gets 0.1.
        dt = std::max(0.0, delay_elapsed_ - delay_);
        delay_elapsed_ = delay_;
    }
    if (!started_) {
        started_ = true;
        start_values();
    }
    elapsed_ += dt;
    // A long frame may cover several passes: an endless 1 s tween at elapsed_ 2.5 reaches its end
    // twice, then continues below at 0.5. Going to the exact end each time keeps a sequence from
    // skipping its last items.
    while (elapsed_ >= duration_ - epsilon) {
        goto_time(duration_);
        if (killed_) return false;
        ++loops_done_;
        if (loops_ >= 0 && loops_done_ >= loops_) {
            finish();
            return false;
        }
        if (on_update_) guarded("tween update", on_update_);
        elapsed_ = duration_ > 0 ? std::max(0.0, elapsed_ - duration_) : 0;
        rewind();
        // A zero-length loop runs once a frame.
        if (duration_ <= 0) return true;
    }
    goto_time(elapsed_);
    if (on_update_) guarded("tween update", on_update_);
    return !killed_;
}

void Tween::finish() {
    // Set before the callbacks, so a complete() from inside one finds the tween finished and does
    // not run on_complete_ again.
    completed_ = true;
    if (on_update_) guarded("tween update", on_update_);
    if (on_complete_) guarded("tween completion", on_complete_);
}

// Jumps to the end of one pass whatever delay or loops remain; on a sequence this runs the items
// not yet done, callbacks included. Unlike finish(), it does not call on_update_.
void Tween::complete_now() {
    if (killed_ || completed_) return;
    if (!target_alive()) {
        killed_ = true;
        return;
    }
    if (!started_) {
        started_ = true;
        start_values();
    }
    goto_time(duration_);
    completed_ = true;
    if (on_complete_) guarded("tween completion", on_complete_);
}

// --- TweenRef ---------------------------------------------------------------

TweenRef& TweenRef::set_ease(Ease ease) {
    if (auto t = lock()) t->ease_ = ease;
    return *this;
}

TweenRef& TweenRef::set_delay(double seconds) {
    if (auto t = lock()) t->delay_ = std::max(0.0, seconds);
    return *this;
}

TweenRef& TweenRef::set_loops(int loops, LoopType) {
    if (auto t = lock()) t->loops_ = loops < 0 ? -1 : std::max(1, loops);
    return *this;
}

TweenRef& TweenRef::set_update(bool unscaled) {
    if (auto t = lock()) t->unscaled_ = unscaled;
    return *this;
}

TweenRef& TweenRef::on_complete(std::function<void()> fn) {
    if (auto t = lock()) t->on_complete_ = std::move(fn);
    return *this;
}

TweenRef& TweenRef::on_update(std::function<void()> fn) {
    if (auto t = lock()) t->on_update_ = std::move(fn);
    return *this;
}

TweenRef& TweenRef::set_link(Object& host) {
    if (auto t = lock()) {
        t->host_ = &host;
        t->has_host_ = true;
    }
    return *this;
}

TweenRef& TweenRef::pause() {
    if (auto t = lock()) t->paused_ = true;
    return *this;
}

TweenRef& TweenRef::play() {
    if (auto t = lock()) t->paused_ = false;
    return *this;
}

void TweenRef::kill(bool complete) {
    auto t = lock();
    if (!t) return;
    if (complete) t->complete_now();
    t->killed_ = true;
}

bool TweenRef::alive() const {
    auto t = lock();
    return t && !t->killed_ && !t->completed_;
}

// False during the delay, when alive() is already true, since started_ is set only after it.
bool TweenRef::playing() const {
    auto t = lock();
    return t && t->playing();
}

// --- Sequence -----------------------------------------------------------------

void Sequence::place(double at, std::shared_ptr<Tween> t) {
    if (!t || t.get() == this || t->parent_) return;
    if (Engine::has_current()) {
        if (auto* manager = Engine::current().system<TweenManager>()) manager->take(t.get());
    }
    t->parent_ = this;
    last_start_ = at;
    // The child's delay and duration are read now: set them before adding it, as later changes do
    // not lengthen the sequence.
    duration_ = std::max(duration_, at + t->delay_ + t->duration_);
    Item item{at, std::move(t), {}};
    // Keep the items ordered by start time (stable), so a jump over several
    // of them plays them in order.
    auto pos = std::upper_bound(items_.begin(), items_.end(), at, [](double a, const Item& i) { return a < i.at; });
    items_.insert(pos, std::move(item));
}

// Appending A (1 s), joining B (2 s), then appending C puts A and B at 0 and C at 2, since
// duration_ is the latest end so far.
void Sequence::add_append(std::shared_ptr<Tween> t) { place(duration_, std::move(t)); }

void Sequence::add_join(std::shared_ptr<Tween> t) { place(last_start_, std::move(t)); }

void Sequence::add_insert(double at, std::shared_ptr<Tween> t) { place(std::max(0.0, at), std::move(t)); }

void Sequence::add_interval(double seconds) {
    last_start_ = duration_;
    duration_ += std::max(0.0, seconds);
}

void Sequence::add_callback(std::function<void()> fn) {
    Item item{duration_, nullptr, std::move(fn)};
    last_start_ = duration_;
    auto pos = std::upper_bound(items_.begin(), items_.end(), duration_,
                                [](double a, const Item& i) { return a < i.at; });
    items_.insert(pos, std::move(item));
}

bool Sequence::target_alive() const { return true; }

// A child's loops, pause and on_update_ are not consulted here: it plays once per pass of the
// sequence.
void Sequence::goto_time(double time) {
    for (Item& item : items_) {
        if (killed_) return;
        if (time < item.at - epsilon) break;
        if (!item.tween) {
            if (!item.done) {
                item.done = true;
                if (item.callback) guarded("sequence callback", item.callback);
            }
            continue;
        }
        Tween& t = *item.tween;
        if (t.killed_) continue;
        if (!t.target_alive() || (t.has_host_ && !t.host_.get())) {
            t.killed_ = true;
            continue;
        }
        double local = time - item.at - t.delay_;
        // Still in its own delay; a later item may have a shorter one, so the scan goes on.
        if (local < -epsilon) continue;
        if (!item.started) {
            item.started = true;
            if (!t.started_) {
                t.started_ = true;
                t.start_values();
            }
        }
        if (item.done) continue;
        t.goto_time(std::min(std::max(local, 0.0), t.duration_));
        if (local >= t.duration_ - epsilon) {
            // Once its final value is applied a child is left alone, so it does not overwrite a
            // later tween of the same property. rewind() clears the flag.
            item.done = true;
            if (t.on_complete_) guarded("tween completion", t.on_complete_);
        }
    }
}

// Goes backwards so that the earliest item writes last: for x from 0 to 10 and then 10 to 5, it
// writes 10, then 0, the value the loop starts from.
void Sequence::rewind() {
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        it->done = false;
        if (it->tween && it->started && !it->tween->killed_ && it->tween->target_alive()) it->tween->rewind();
    }
}

// --- SequenceRef ----------------------------------------------------------------

SequenceRef& SequenceRef::append(const TweenRef& t) {
    if (auto s = seq_.lock()) s->add_append(t.lock());
    return *this;
}

SequenceRef& SequenceRef::join(const TweenRef& t) {
    if (auto s = seq_.lock()) s->add_join(t.lock());
    return *this;
}

SequenceRef& SequenceRef::insert(double at, const TweenRef& t) {
    if (auto s = seq_.lock()) s->add_insert(at, t.lock());
    return *this;
}

SequenceRef& SequenceRef::append_interval(double seconds) {
    if (auto s = seq_.lock()) s->add_interval(seconds);
    return *this;
}

SequenceRef& SequenceRef::append_callback(std::function<void()> fn) {
    if (auto s = seq_.lock()) s->add_callback(std::move(fn));
    return *this;
}

}  // namespace engine
