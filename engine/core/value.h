/*
 * Holds one value of several kinds in a std::variant, with constructors that convert implicitly so
 * callers can pass plain C++ values. Integers are widened to int64_t and floats to double, so
 * readers handle one type of each. Node and component pointers are stored as weak handles: a Value
 * does not keep them alive.
 */
#pragma once
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class Node;
class Component;

// A dynamically typed value: what by-name calls take and return, what
// properties read and what injection binds.
class Value {
public:
    using List = std::vector<Value>;
    using Storage = std::variant<std::monostate, bool, int64_t, double, std::string, Weak<Node>,
                                 Weak<Component>, List>;

    Value() = default;
    Value(bool v) : v_(v) {}
    Value(int v) : v_(int64_t{v}) {}
    Value(int64_t v) : v_(v) {}
    Value(float v) : v_(double{v}) {}
    Value(double v) : v_(v) {}
    // Without this overload a string literal would convert to bool rather than to std::string.
    Value(const char* v) : v_(std::string(v)) {}
    Value(std::string v) : v_(std::move(v)) {}
    Value(Weak<Node> v) : v_(v) {}
    Value(Weak<Component> v) : v_(v) {}
    // A null pointer still makes a node value: is_node() is true, is_none() is false and as_node()
    // returns null.
    Value(Node* v) : v_(Weak<Node>(v)) {}
    Value(Component* v) : v_(Weak<Component>(v)) {}
    Value(List v) : v_(std::move(v)) {}

    bool is_none() const { return std::holds_alternative<std::monostate>(v_); }
    bool is_string() const { return std::holds_alternative<std::string>(v_); }
    bool is_list() const { return std::holds_alternative<List>(v_); }
    bool is_node() const { return std::holds_alternative<Weak<Node>>(v_); }
    bool is_component() const { return std::holds_alternative<Weak<Component>>(v_); }

    // Throws std::bad_variant_access for other kinds; unlike the numeric readers it converts
    // nothing.
    const std::string& as_string() const { return std::get<std::string>(v_); }
    bool as_bool() const;
    int64_t as_int() const;
    double as_double() const;
    Node* as_node() const;
    Component* as_component() const;
    const List& as_list() const { return std::get<List>(v_); }

    const Storage& storage() const { return v_; }
    std::string describe() const;

private:
    Storage v_;
};

}  // namespace engine
