/*
 * Reads a Value as a concrete type and renders it as text. The numeric readers try their own type
 * first, then the conversions they allow, and throw std::bad_variant_access for the rest; the node
 * and component readers return null instead.
 */
#include "engine/core/value.h"

#include <sstream>

#include "engine/scene/component.h"
#include "engine/scene/node.h"

namespace engine {

bool Value::as_bool() const {
    if (auto* b = std::get_if<bool>(&v_)) return *b;
    if (auto* i = std::get_if<int64_t>(&v_)) return *i != 0;
    // Doubles end up here too, not just strings and lists.
    throw std::bad_variant_access();
}

int64_t Value::as_int() const {
    if (auto* i = std::get_if<int64_t>(&v_)) return *i;
    // Drops the fraction toward zero: 2.7 gives 2 and -2.7 gives -2.
    if (auto* d = std::get_if<double>(&v_)) return static_cast<int64_t>(*d);
    if (auto* b = std::get_if<bool>(&v_)) return *b ? 1 : 0;
    throw std::bad_variant_access();
}

double Value::as_double() const {
    if (auto* d = std::get_if<double>(&v_)) return *d;
    if (auto* i = std::get_if<int64_t>(&v_)) return static_cast<double>(*i);
    throw std::bad_variant_access();
}

Node* Value::as_node() const {
    // get() is null too once the node is dead, so a caller cannot tell that from a value of
    // another kind.
    if (auto* n = std::get_if<Weak<Node>>(&v_)) return n->get();
    return nullptr;
}

Component* Value::as_component() const {
    if (auto* c = std::get_if<Weak<Component>>(&v_)) return c->get();
    return nullptr;
}

std::string Value::describe() const {
    return std::visit(
        [](auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>) return "none";
            else if constexpr (std::is_same_v<V, bool>) return v ? "true" : "false";
            else if constexpr (std::is_same_v<V, int64_t> || std::is_same_v<V, double>) {
                std::ostringstream out;
                // Default stream precision is six significant digits: 3.14159265 becomes 3.14159,
                // and 2.0 becomes 2.
                out << v;
                return out.str();
            } else if constexpr (std::is_same_v<V, std::string>) return v;
            else if constexpr (std::is_same_v<V, Weak<Node>>) return v.get() ? v->path() : "none";
            else if constexpr (std::is_same_v<V, Weak<Component>>) return v.get() ? v->type_name() : "none";
            else return "list of " + std::to_string(v.size());
        },
        v_);
}

}  // namespace engine
