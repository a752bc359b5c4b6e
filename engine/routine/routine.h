#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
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
// `co_await WaitUntil{fn}` resumes once fn() holds. It is trivially
// destructible on purpose: GCC 12 destroys the temporaries of a co_await
// expression a second time when a suspended routine is destroyed, so what
// stands inside the co_await must own nothing. co_await hands the condition
// over to the routine; a WaitUntil must be awaited. For the same reason a
// condition that captures an owning object (a shared_ptr, a string) is
// built before the co_await, as a named WaitUntil:
//   WaitUntil loaded{[result] { return result->done; }};
//   co_await std::move(loaded);
struct WaitUntil {
    template <class F>
        requires(!std::is_same_v<std::decay_t<F>, WaitUntil>)
    WaitUntil(F&& fn) : condition(new std::function<bool()>(std::forward<F>(fn))) {}
    WaitUntil(const WaitUntil&) = delete;
    WaitUntil& operator=(const WaitUntil&) = delete;
    WaitUntil(WaitUntil&& other) noexcept : condition(std::exchange(other.condition, nullptr)) {}
    std::function<bool()>* condition;
};
// The routine's side of a WaitUntil.
struct WaitCondition {
    std::unique_ptr<std::function<bool()>> condition;
};
struct WaitForRoutine {
    RoutineHandle routine;
};

using Wait = std::variant<std::monostate, WaitNextFrame, WaitForSeconds, WaitForSecondsRealtime,
                          WaitForEndOfFrame, WaitCondition, WaitForRoutine>;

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

        struct Awaiter {
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        template <class W>
            requires std::is_constructible_v<Wait, W&&> && (!std::is_same_v<std::decay_t<W>, Routine>)
        Awaiter await_transform(W&& w) {
            wait = std::forward<W>(w);
            return Awaiter{};
        }
        Awaiter await_transform(WaitUntil&& w) {
            wait = WaitCondition{std::unique_ptr<std::function<bool()>>(std::exchange(w.condition, nullptr))};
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
