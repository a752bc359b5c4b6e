/*
 * Gives the collections their exception types on top of the standard ones: bad arguments derive
 * from std::invalid_argument, failed lookups and indexes from std::out_of_range, and wrong state
 * or refused calls from std::logic_error, so a handler for std::logic_error catches them all.
 */
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>

namespace com::tavrin::kelvos {

// The error kinds the collections raise. The message is the message key of
// SR; errors about one argument also name it.
class ArgumentException : public std::invalid_argument {
public:
    explicit ArgumentException(const std::string& message, std::string param_name = {})
        : std::invalid_argument(message), param_name_(std::move(param_name)) {}
    const std::string& ParamName() const { return param_name_; }

private:
    std::string param_name_;
};

class ArgumentNullException : public ArgumentException {
public:
    // The message stays empty, so ParamName is where a handler learns which argument was missing.
    explicit ArgumentNullException(std::string param_name) : ArgumentException("", std::move(param_name)) {}
};

class ArgumentOutOfRangeException : public ArgumentException {
public:
    // The value is held as 64 bits, so an int32_t index such as -1 arrives unchanged. It isn't
    // part of what(), so a handler has to ask ActualValue for it.
    ArgumentOutOfRangeException(std::string param_name, int64_t actual_value, const std::string& message)
        : ArgumentException(message, std::move(param_name)), actual_value_(actual_value) {}
    int64_t ActualValue() const { return actual_value_; }

private:
    int64_t actual_value_;
};

class KeyNotFoundException : public std::out_of_range {
public:
    KeyNotFoundException() : std::out_of_range("") {}
};

class IndexOutOfRangeException : public std::out_of_range {
public:
    IndexOutOfRangeException() : std::out_of_range("") {}
};

class InvalidOperationException : public std::logic_error {
public:
    explicit InvalidOperationException(const std::string& message) : std::logic_error(message) {}
};

class NotSupportedException : public std::logic_error {
public:
    explicit NotSupportedException(const std::string& message = {}) : std::logic_error(message) {}
};

}  // namespace com::tavrin::kelvos
