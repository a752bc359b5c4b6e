#pragma once
#include <memory>
#include <mutex>
#include <stdexcept>

#include "framework/singleton/i_singleton.h"
#include "framework/singleton/singleton_creator.h"

namespace com::tavrin::kelvos {

// The framework's plain singleton: one T, made on first use through T's
// non-public parameterless constructor. Every access takes the type's lock.
//   class Bus : public Singleton<Bus> { friend class SingletonCreator; Bus() = default; };
template <class T>
class Singleton : public ISingleton {
public:
    static T& Instance() {
        std::lock_guard lock(mLock());
        State& state = mState();
        // The lock is re-entrant, so a call from inside T's own construction
        // arrives here instead of deadlocking; it must not make a second T.
        if (state.creating)
            throw std::logic_error("Singleton instance of " + full_type_name(typeid(T)) +
                                   " requested during its own construction");
        if (!state.instance) {
            state.creating = true;
            struct Reset {
                bool& flag;
                ~Reset() { flag = false; }
            } reset{state.creating};
            state.instance = SingletonCreator::CreateSingleton<T>();
        }
        return *state.instance;
    }

    // Drops the instance (no lock); the next Instance makes a new one.
    // References taken before are no longer valid.
    static void Dispose() { mState().instance.reset(); }

    void OnSingletonInit() override {}

protected:
    Singleton() = default;

private:
    struct State {
        std::unique_ptr<T> instance;
        bool creating = false;
    };
    static State& mState() {
        static State state;
        return state;
    }
    static std::recursive_mutex& mLock() {
        static std::recursive_mutex lock;
        return lock;
    }
};

}  // namespace com::tavrin::kelvos
