/*
 * Small static helpers for testing strings and logging exceptions. An optional string counts as
 * empty both when it holds no value and when its value is "".
 */
#pragma once
#include <optional>
#include <string>

namespace com::tavrin::kvguard::utils {

class TextUtils {
public:
    static bool isEmpty(const std::string& s) { return s.empty(); }
    static bool isEmpty(const std::optional<std::string>& s) { return !s || s->empty(); }
};

class JSharpLangUtils {
public:
    // Writes the exception to the log.
    static void printStackTrace(const std::exception& ex);
};

}  // namespace com::tavrin::kvguard::utils
