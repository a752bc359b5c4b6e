#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>
#include <variant>

namespace engine {

// Handle of a running routine; zero is none.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

// What a routine can wait for.
struct WaitNextFrame {};
struct WaitForSeconds {
    double seconds;
};
struct WaitForSecondsRealtime {
    double seconds;
};
struct WaitForEndOfFrame {};
struct WaitUntil {
    std::function<bool()> condition;
};
struct WaitForRoutine {
    RoutineHandle routine;
};

using Wait = std::variant<std::monostate, WaitNextFrame, WaitForSeconds, WaitForSecondsRealtime,
                          WaitForEndOfFrame, WaitUntil, WaitForRoutine>;

class Routine;
class Component;

// A C++20 coroutine run by the engine's scheduler on behalf of a component.
//   Routine blink() { co_await WaitForSeconds{0.5}; ... }
// `co_await other_routine()` starts the inner routine on the same owner and
// waits for it.
class Routine {
public:
    struct promise_type {
        Wait wait;
        Component* owner = nullptr;  // set by the scheduler when started

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        template <class W>
        auto await_transform(W w) {
            struct Awaiter {
                bool await_ready() const noexcept { return false; }
                void await_suspend(std::coroutine_handle<>) const noexcept {}
                void await_resume() const noexcept {}
            };
            wait = std::move(w);
            return Awaiter{};
        }
        struct NestedAwaiter {
            promise_type* self;
            RoutineHandle child;
            bool await_ready() const noexcept;
            void await_suspend(std::coroutine_handle<>) noexcept { self->wait = WaitForRoutine{child}; }
            void await_resume() const noexcept {}
        };
        NestedAwaiter await_transform(Routine nested);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    Handle release() { return std::exchange(handle_, {}); }
    explicit operator bool() const { return static_cast<bool>(handle_); }

private:
    Handle handle_;
};

}  // namespace engine
