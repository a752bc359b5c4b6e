#pragma once
#include <cmath>
#include <concepts>
#include <limits>
#include <memory>
#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/json_number.h"
#include "engine/core/math.h"
#include "engine/core/value.h"
#include "engine/io/float_text.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"

namespace engine {

// Declared ahead because the Record concept names it before its definition.
template <class S>
class RecordBinder;

// Decodes a scene field from its JSON value. Specialised per field type;
// records (plain structs with a static `fields(RecordBinder<S>&)`) decode
// from objects, lists from arrays, references from paths.
template <class F, class = void>
struct FieldCodec;

// Having a static fields() that accepts the binder is all that makes a struct a record; there is
// no base class to derive from.
template <class F>
concept Record = requires(RecordBinder<F>& b) { F::fields(b); };

// Data a record refuses after reading it (arrays that disagree, indexes out
// of range): the load fails with this error instead of keeping the record.
class SerializationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// How a persisted field shows in tools: hidden fields are stored and read
// like the others but not listed for editing.
struct FieldFlags {
    bool hidden = false;
};
inline constexpr FieldFlags hidden_field{true};

// Field types that can also be written back to JSON.
template <class F>
concept Encodable = requires(const F& f) {
    { FieldCodec<F>::encode(f) } -> std::convertible_to<nlohmann::json>;
};

// A context for records read outside a scene: references cannot resolve.
class DetachedFieldContext : public FieldContext {
public:
    Node* resolve_node(const std::string&) override { return nullptr; }
    // Runs the function at once, so nothing is left holding the address of a field after the
    // decode returns.
    void defer(std::function<void()> fn) override { fn(); }
};

// A float as written to JSON: JSON has no infinities nor NaN (they would be
// written as null and not read back), so those are written as texts.
template <std::floating_point F>
nlohmann::json encode_float(F f) {
    if (const char* text = non_finite_text(f)) return text;
    return f;
}

// A float field: a finite number within the type's range, or one of the texts
// encode_float writes.
template <std::floating_point F>
F decode_float(const nlohmann::json& j) {
    if (auto v = json_finite<F>(j)) return *v;
    if (j.is_string())
        if (auto v = non_finite_from_text(j.get_ref<const std::string&>())) return static_cast<F>(*v);
    throw SerializationError(j.is_number() ? "number " + j.dump() + " is out of the float range"
                                           : "a number is expected, not " + j.dump());
}

template <std::integral I>
I decode_integer(const nlohmann::json& j) {
    if (auto v = json_integer<I>(j)) return *v;
    if (!j.is_number()) throw SerializationError("an integer is expected, not " + j.dump());
    throw SerializationError("number " + j.dump() + " is not an integer in the range " +
                             std::to_string(std::numeric_limits<I>::min()) + ".." +
                             std::to_string(std::numeric_limits<I>::max()));
}

template <class F>
struct FieldCodec<F, std::enable_if_t<std::is_arithmetic_v<F> || std::is_enum_v<F>>> {
    static std::string type_name() {
        if constexpr (std::is_same_v<F, bool>) return "bool";
        else if constexpr (std::is_enum_v<F>) return "enum";
        else if constexpr (std::is_floating_point_v<F>) return "float";
        else return "int";
    }
    static void decode(F& f, const nlohmann::json& j, FieldContext&) {
        if constexpr (std::is_same_v<F, bool>) f = j.is_boolean() ? j.get<bool>() : decode_integer<int64_t>(j) != 0;
        else if constexpr (std::is_enum_v<F>) f = static_cast<F>(decode_integer<std::underlying_type_t<F>>(j));
        else if constexpr (std::is_floating_point_v<F>) f = decode_float<F>(j);
        else f = decode_integer<F>(j);
    }
    static nlohmann::json encode(const F& f) {
        if constexpr (std::is_enum_v<F>) return static_cast<std::underlying_type_t<F>>(f);
        else if constexpr (std::is_floating_point_v<F>) return encode_float(f);
        else return f;
    }
};

template <>
struct FieldCodec<std::string> {
    static std::string type_name() { return "string"; }
    static void decode(std::string& f, const nlohmann::json& j, FieldContext&) { f = j.get<std::string>(); }
    static nlohmann::json encode(const std::string& f) { return f; }
};

template <>
struct FieldCodec<Vec2> {
    static std::string type_name() { return "Vector2"; }
    static void decode(Vec2& f, const nlohmann::json& j, FieldContext&) {
        f = {decode_float<float>(j.at(0)), decode_float<float>(j.at(1))};
    }
};

template <>
struct FieldCodec<Vec3> {
    static std::string type_name() { return "Vector3"; }
    static void decode(Vec3& f, const nlohmann::json& j, FieldContext&) {
        f = {decode_float<float>(j.at(0)), decode_float<float>(j.at(1)), j.size() > 2 ? decode_float<float>(j.at(2)) : 0.f};
    }
};

template <>
struct FieldCodec<Color> {
    static std::string type_name() { return "Color"; }
    static void decode(Color& f, const nlohmann::json& j, FieldContext&) {
        f = {decode_float<float>(j.at(0)), decode_float<float>(j.at(1)), decode_float<float>(j.at(2)),
             j.size() > 3 ? decode_float<float>(j.at(3)) : 1.f};
    }
};

inline std::string reference_path(const nlohmann::json& j) {
    // A reference is either a bare path string or an object with the path under "ref". Other
    // shapes give an empty path, which the callers still pass to resolve_node().
    if (j.is_string()) return j.get<std::string>();
    if (j.is_object() && j.contains("ref")) return j.at("ref").get<std::string>();
    return {};
}

template <>
struct FieldCodec<Weak<Node>> {
    static std::string type_name() { return "GameObject"; }
    static void decode(Weak<Node>& f, const nlohmann::json& j, FieldContext& ctx) {
        // Null is a deliberate "no reference" and is applied at once. A path that finds nothing is
        // an error instead.
        if (j.is_null()) {
            f = nullptr;
            return;
        }
        std::string path = reference_path(j);
        // The path is captured by value because the JSON may be gone when this runs; `f` and `ctx`
        // are captured by reference. Deferring lets a field name an object that is created after
        // the field is read.
        ctx.defer([&f, path, &ctx] {
            Node* node = ctx.resolve_node(path);
            if (!node) throw std::runtime_error("no object at \"" + path + "\"");
            f = node;
        });
    }
};

template <class C>
struct FieldCodec<Weak<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static std::string type_name() {
        // Looked up when called, so the answer depends on whether C is registered by then.
        auto* info = TypeRegistry::instance().find(typeid(C));
        return info ? info->short_name : "Component";
    }
    static void decode(Weak<C>& f, const nlohmann::json& j, FieldContext& ctx) {
        if (j.is_null()) {
            f = nullptr;
            return;
        }
        std::string path = reference_path(j);
        // The component name is optional: {"ref": "A/B", "component": "Foo"} asks for Foo by name,
        // while "A/B" alone looks for a component by the field's type C.
        std::string type = j.is_object() && j.contains("component") ? j.at("component").get<std::string>() : "";
        ctx.defer([&f, path, type, &ctx] {
            Node* node = ctx.resolve_node(path);
            if (!node) throw std::runtime_error("no object at \"" + path + "\"");
            C* found = nullptr;
            // The by-name lookup returns a general component, so it is cast. One that exists but
            // is not a C ends in the same error as a missing one.
            if (!type.empty()) found = dynamic_cast<C*>(node->get_component(type));
            else found = node->get_component<C>();
            if (!found) throw std::runtime_error("no such component on \"" + path + "\"");
            f = found;
        });
    }
};

template <class E>
struct FieldCodec<std::vector<E>> {
    static std::string type_name() { return "List<" + FieldCodec<E>::type_name() + ">"; }
    static void decode(std::vector<E>& f, const nlohmann::json& j, FieldContext& ctx) {
        if (!j.is_array()) throw SerializationError("a list is expected");
        f.clear();
        f.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) FieldCodec<E>::decode(f[i], j[i], ctx);
    }
    static nlohmann::json encode(const std::vector<E>& f)
        requires Encodable<E>
    {
        nlohmann::json out = nlohmann::json::array();
        for (const auto& e : f) out.push_back(FieldCodec<E>::encode(e));
        return out;
    }
};

// Decodes a field into a value of its own and hands it to `target` only once
// the whole value was read: a refused value (a wrong type, a number out of
// range, a record that refuses its data) leaves the field as it was, never
// half read. Starts from the field's current value, so a record keeps what
// its JSON leaves out. References resolve later into the staged value, which
// then replaces the field after them.
template <class F>
void decode_field(F& target, const nlohmann::json& j, FieldContext& ctx) {
    // Numbers, enums and texts hold no references: a copy is staging enough.
    if constexpr (std::is_arithmetic_v<F> || std::is_enum_v<F> || std::is_same_v<F, std::string>) {
        F value = target;
        FieldCodec<F>::decode(value, j, ctx);
        target = std::move(value);
        return;
    }
    struct Staged : FieldContext {
        explicit Staged(FieldContext& o, F v) : outer(o), value(std::move(v)) {}
        FieldContext& outer;
        F value;
        std::vector<std::function<void()>> deferred;
        bool handed_over = false;
        Node* resolve_node(const std::string& path) override { return outer.resolve_node(path); }
        void defer(std::function<void()> fn) override {
            if (handed_over) outer.defer(std::move(fn));
            else deferred.push_back(std::move(fn));
        }
    };
    std::shared_ptr<Staged> staged;
    if constexpr (std::is_copy_constructible_v<F>) staged = std::make_shared<Staged>(ctx, target);
    else staged = std::make_shared<Staged>(ctx, F{});
    FieldCodec<F>::decode(staged->value, j, *staged);
    if (staged->deferred.empty()) {
        target = std::move(staged->value);
        return;
    }
    auto pending = std::move(staged->deferred);
    staged->deferred.clear();
    staged->handed_over = true;
    for (auto& fn : pending) ctx.defer([staged, fn = std::move(fn)] { fn(); });
    ctx.defer([staged, &target] { target = std::move(staged->value); });
}

template <class S>
class RecordBinder {
public:
    using Decoder = std::function<void(S&, const nlohmann::json&, FieldContext&)>;
    using Encoder = std::function<nlohmann::json(const S&)>;
    struct Field {
        std::string name;
        FieldFlags flags;
        Decoder decode;
        Encoder encode;  // empty for fields that are read only (references)
    };

    template <class F>
    RecordBinder& field(const std::string& name, F S::*member, FieldFlags flags = {}) {
        Encoder encode;
        // A member whose codec has no encode() leaves the encoder empty; it is still read but left
        // out when the record is written.
        if constexpr (Encodable<F>) encode = [member](const S& s) { return nlohmann::json(FieldCodec<F>::encode(s.*member)); };
        // The closures keep the member pointer, not an object, so one entry serves all instances
        // of S.
        fields_.push_back({name, flags,
                           [member](S& s, const nlohmann::json& j, FieldContext& ctx) {
                               FieldCodec<F>::decode(s.*member, j, ctx);
                           },
                           std::move(encode)});
        return *this;
    }
    // In declaration order.
    const std::vector<Field>& fields() const { return fields_; }

    static const RecordBinder& of() {
        // Built on first use and then shared by decode and encode. Initialising a local static is
        // thread-safe, and the binder is const afterwards.
        static const RecordBinder binder = [] {
            RecordBinder b;
            S::fields(b);
            return b;
        }();
        return binder;
    }

private:
    std::vector<Field> fields_;
};

// A record may check what it read, and rebuild what is derived from it, in
// `on_after_deserialize()`; it raises SerializationError on impossible data.
template <Record S>
struct FieldCodec<S> {
    static std::string type_name() { return "record"; }
    static void decode(S& s, const nlohmann::json& j, FieldContext& ctx) {
        if (!j.is_object()) throw SerializationError("a record is expected");
        for (auto& field : RecordBinder<S>::of().fields()) {
            if (!j.contains(field.name)) continue;
            try {
                field.decode(s, j.at(field.name), ctx);
            } catch (const SerializationError& e) {
                throw SerializationError(field.name + ": " + e.what());
            } catch (const nlohmann::json::exception& e) {
                throw SerializationError(field.name + ": " + e.what());
            }
        }
        if constexpr (requires { s.on_after_deserialize(); }) s.on_after_deserialize();
    }
    static nlohmann::json encode(const S& s) {
        nlohmann::json out = nlohmann::json::object();
        for (auto& field : RecordBinder<S>::of().fields())
            if (field.encode) out[field.name] = field.encode(s);
        return out;
    }
};

// A record to and from JSON outside a scene. Reading fails with
// SerializationError (wrong types included) and leaves `s` as it was.
template <Record S>
nlohmann::json record_to_json(const S& s) {
    return FieldCodec<S>::encode(s);
}
template <Record S>
void record_from_json(S& s, const nlohmann::json& j) {
    // Decoding into a new object is what protects `s` when something throws. It also means a
    // missing key gives the default of S, not the old value: if speed defaults to 1 and s.speed is
    // 5, reading {} sets it to 1. The after-read hook runs on this object before the move, so it
    // should not store addresses of its own members.
    S read;
    DetachedFieldContext ctx;
    try {
        FieldCodec<S>::decode(read, j, ctx);
    } catch (const nlohmann::json::exception& e) {
        // The codecs' get() and at() calls throw the JSON library's own exceptions, for example
        // for a string where a number is expected. Callers then need to handle one type for
        // malformed data.
        throw SerializationError(e.what());
    }
    s = std::move(read);
}

// Conversions between values and C++ types for by-name calls.
template <class T>
Value to_value(const T& v) {
    // The order of the tests matters. bool is also an integral type, so it comes first to stay a
    // truth value, and std::string has begin() and end(), so it has to be caught before the list
    // branch would split it into characters.
    if constexpr (std::is_same_v<T, Value>) return v;
    else if constexpr (std::is_same_v<T, bool>) return Value(v);
    else if constexpr (std::is_enum_v<T>) return Value(static_cast<int64_t>(v));
    else if constexpr (std::is_integral_v<T>) return Value(static_cast<int64_t>(v));
    else if constexpr (std::is_floating_point_v<T>) return Value(static_cast<double>(v));
    else if constexpr (std::is_convertible_v<T, std::string>) return Value(std::string(v));
    else if constexpr (std::is_same_v<T, Weak<Node>>) return Value(v);
    else if constexpr (std::is_pointer_v<T> && std::is_base_of_v<Node, std::remove_pointer_t<T>>) return Value(static_cast<Node*>(v));
    else if constexpr (std::is_pointer_v<T> && std::is_base_of_v<Component, std::remove_pointer_t<T>>) return Value(static_cast<Component*>(v));
    else if constexpr (requires { { v.get() } -> std::convertible_to<Component*>; })
        return Value(static_cast<Component*>(v.get()));
    else if constexpr (requires { v.begin(); v.end(); }) {
        // Elements are converted one by one with the same rules, so {1, 2} becomes a list of two
        // 64-bit integers and nested lists work too.
        Value::List list;
        for (auto& e : v) list.push_back(to_value(e));
        return Value(std::move(list));
    } else {
        // The condition depends on T, so it fires only when an unsupported type reaches this
        // branch.
        static_assert(sizeof(T) == 0, "no conversion to Value");
    }
}

template <class A>
std::decay_t<A> from_value(const Value& v) {
    using T = std::decay_t<A>;
    // Covers fewer types than to_value: a Value, a string or an arithmetic type. A bound method
    // that needs an enum, node or component as its argument can take a Value and unpack it itself.
    if constexpr (std::is_same_v<T, Value>) return v;
    else if constexpr (std::is_same_v<T, std::string>) {
        if (!v.is_string()) throw ReflectError("argument is not a text");
        return v.as_string();
    } else if constexpr (std::is_arithmetic_v<T>) {
        // A wrong argument is a failed call like any other.
        try {
            // bool is tested before the integral types, which include it, so that it reads a truth
            // value and not a number.
            if constexpr (std::is_same_v<T, bool>) return v.as_bool();
            else if constexpr (std::is_integral_v<T>) return static_cast<T>(v.as_int());
            else return static_cast<T>(v.as_double());
        } catch (const std::bad_variant_access&) {
            // Translated so that callers of by-name methods see a ReflectError for an argument of
            // the wrong kind, as they do for a missing method.
            throw ReflectError(std::is_same_v<T, bool> ? "argument is not a truth value" : "argument is not a number");
        }
    } else static_assert(sizeof(T) == 0, "no conversion from Value");
}

}  // namespace engine
