#pragma once
#include <utility>

#include "engine/core/signal.h"

namespace engine {

// A value that tells its subscribers when it changes (a set to an equal
// value tells nobody).
template <class T>
class Observable {
public:
    explicit Observable(T value = {}) : value_(std::move(value)) {}

    const T& value() const { return value_; }
    void set(T value) {
        if (value == value_) return;
        value_ = std::move(value);
        changed(value_);
    }

    Signal<const T&> changed;

private:
    T value_;
};

}  // namespace engine
