#pragma once
#include <exception>
#include <string>
#include <utility>

#include "engine/core/action_scope.h"
#include "engine/core/log.h"

namespace engine {

// Every callback the engine makes runs through this: an exception is logged,
// that call ends, and the frame goes on. Returns false when it threw. Each
// outermost callback is one action: what it writes is kept together, and
// nothing of it when it threw.
template <class Fn>
bool guarded(const std::string& what, Fn&& fn) {
    ActionScope action;
    try {
        std::forward<Fn>(fn)();
        return true;
    } catch (const std::exception& e) {
        action.fail();
        log_exception(what + ": " + e.what());
    } catch (...) {
        action.fail();
        log_exception(what + ": unknown exception");
    }
    return false;
}

// The same for the calls of every frame: the label is built only when the
// call threw.
template <class Label, class Fn>
bool guarded_lazy(Label&& label, Fn&& fn) {
    ActionScope action;
    try {
        std::forward<Fn>(fn)();
        return true;
    } catch (...) {
        action.fail();
        return guarded(label(), [] { throw; });
    }
}

}  // namespace engine
