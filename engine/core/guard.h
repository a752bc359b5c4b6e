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

}  // namespace engine
