#pragma once
#include <exception>
#include <string>
#include <utility>

#include "engine/core/log.h"

namespace engine {

// Every callback the engine makes runs through this: an exception is logged,
// that call ends, and the frame goes on. Returns false when it threw.
template <class Fn>
bool guarded(const std::string& what, Fn&& fn) {
    try {
        std::forward<Fn>(fn)();
        return true;
    } catch (const std::exception& e) {
        log_exception(what + ": " + e.what());
    } catch (...) {
        log_exception(what + ": unknown exception");
    }
    return false;
}

// The same for the calls of every frame: the label is built only when the
// call threw.
template <class Label, class Fn>
bool guarded_lazy(Label&& label, Fn&& fn) {
    try {
        std::forward<Fn>(fn)();
        return true;
    } catch (...) {
        return guarded(label(), [] { throw; });
    }
}

}  // namespace engine
