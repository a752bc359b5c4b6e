#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/tween/ease.h"

namespace engine {

class Node;
class Sequence;

enum class LoopType { Restart };

// An animation over time. Made by the functions of tweens.h, owned by the
// TweenManager, reached through a TweenRef. Start values are taken when the
// tween starts (after its delay). A tween is killed, without completing,
// when its target or its linked host dies.
class Tween : public std::enable_shared_from_this<Tween> {
public:
    virtual ~Tween() = default;

    double duration() const { return duration_; }
    double elapsed() const { return elapsed_; }
    bool killed() const { return killed_; }
    bool completed() const { return completed_; }
    bool playing() const { return started_ && !killed_ && !completed_ && !paused_; }

protected:
    friend class TweenRef;
    friend class TweenManager;
    friend class Sequence;

    // Progress 0..1 (eased), applied to the target.
    virtual void start_values() {}
    virtual void apply(float eased) = 0;
    virtual bool target_alive() const;
    // Rewinds to the start of a loop (sequences rewind their children).
    virtual void rewind() { apply(0); }
    // Moves to `time` within one loop (0..duration).
    virtual void goto_time(double time);

    // Advances by dt; returns false once finished or killed.
    bool advance(double dt);
    void complete_now();
    void finish();

    double duration_ = 0;
    double delay_ = 0;
    double elapsed_ = 0;  // within the current loop
    double delay_elapsed_ = 0;
    int loops_ = 1;       // -1: for ever
    int loops_done_ = 0;
    Ease ease_ = default_ease;
    bool unscaled_ = false;
    bool started_ = false;
    bool completed_ = false;
    bool killed_ = false;
    bool paused_ = false;
    int64_t created_frame_ = -1;  // frame count when made
    Weak<Object> target_;
    bool has_target_ = false;
    Weak<Object> host_;
    bool has_host_ = false;
    Sequence* parent_ = nullptr;
    std::function<void()> on_complete_;
    std::function<void()> on_update_;
};

// A handle to a tween: the settings return the handle so they chain. Every
// call on a dead tween does nothing.
class TweenRef {
public:
    TweenRef() = default;
    explicit TweenRef(std::weak_ptr<Tween> t) : tween_(std::move(t)) {}

    TweenRef& set_ease(Ease ease);
    TweenRef& set_delay(double seconds);
    // -1 loops for ever; each loop restarts from the start values.
    TweenRef& set_loops(int loops, LoopType type = LoopType::Restart);
    // true: runs on unscaled time (ignores the time scale).
    TweenRef& set_update(bool unscaled);
    TweenRef& on_complete(std::function<void()> fn);
    TweenRef& on_update(std::function<void()> fn);
    // Killed when `host` dies.
    TweenRef& set_link(Object& host);
    TweenRef& pause();
    TweenRef& play();

    // Stops the tween; with complete, it first jumps to its end and runs its
    // completion callback.
    void kill(bool complete = false);
    void complete() { kill(true); }

    bool alive() const;
    bool playing() const;
    Tween* get() const { return tween_.lock().get(); }
    std::shared_ptr<Tween> lock() const { return tween_.lock(); }

private:
    std::weak_ptr<Tween> tween_;
};

// Tweens played one after the other (append) or together (join / insert).
// The sequence owns its tweens: once in a sequence a tween no longer runs on
// its own.
class Sequence : public Tween {
public:
    void add_append(std::shared_ptr<Tween> t);
    void add_join(std::shared_ptr<Tween> t);
    void add_insert(double at, std::shared_ptr<Tween> t);
    void add_interval(double seconds);
    void add_callback(std::function<void()> fn);

protected:
    void apply(float) override {}
    void rewind() override;
    void goto_time(double time) override;
    bool target_alive() const override;

private:
    struct Item {
        double at;
        std::shared_ptr<Tween> tween;  // null for a callback
        std::function<void()> callback;
        bool started = false;
        bool done = false;
    };
    void place(double at, std::shared_ptr<Tween> t);
    std::vector<Item> items_;
    double last_start_ = 0;
};

class SequenceRef : public TweenRef {
public:
    SequenceRef() = default;
    explicit SequenceRef(std::weak_ptr<Sequence> s) : TweenRef(s), seq_(std::move(s)) {}

    SequenceRef& append(const TweenRef& t);
    SequenceRef& join(const TweenRef& t);
    SequenceRef& insert(double at, const TweenRef& t);
    SequenceRef& append_interval(double seconds);
    SequenceRef& append_callback(std::function<void()> fn);

private:
    std::weak_ptr<Sequence> seq_;
};

}  // namespace engine
