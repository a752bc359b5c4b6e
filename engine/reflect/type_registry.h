#pragma once
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/value.h"

namespace engine {

class Component;
class Node;
class OverlayPainter;

// Raised by a by-name call that finds no such member, or one of another arity.
class ReflectError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What a field decoder needs while a scene is being built.
class FieldContext {
public:
    virtual ~FieldContext() = default;
    // A node by path from the loading scene's roots ("UI/Itembox").
    virtual Node* resolve_node(const std::string& path) = 0;
    // Runs once every node of the scene exists.
    virtual void defer(std::function<void()> fn) = 0;
};

struct FieldInfo {
    std::string name;
    std::string type;
    std::function<void(Component&, const nlohmann::json&, FieldContext&)> decode;
};

struct InjectInfo {
    std::string id;
    std::string field;
    std::function<void(Component&, const Value&)> set;
};

struct MethodInfo {
    std::string name;
    int arity;  // 0 or 1
    bool is_public;
    std::function<Value(Component&, const Value*)> call;
};

struct PropertyInfo {
    std::string name;
    std::function<Value(Component&)> get;
    std::function<void(Component&, const Value&)> set;  // empty when read-only
};

// What one behaviour class registers: its names, factory, scene fields in
// declaration order, injected fields, public methods and properties.
class TypeInfo {
public:
    std::string short_name;
    std::string full_name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> factory;
    int order = 0;  // lower starts and updates first
    // Whether the class has per-frame hooks of its own (an update, an
    // overlay); the frame passes skip the components that have none.
    bool updates = true;
    bool overlays = true;
    std::vector<FieldInfo> fields;
    std::vector<InjectInfo> injects;
    std::vector<MethodInfo> methods;
    std::vector<PropertyInfo> properties;

    const MethodInfo* find_method(const std::string& name, int arity, bool public_only) const;
    bool has_method_named(const std::string& name, bool public_only) const;
    const PropertyInfo* find_property(const std::string& name) const;
    const FieldInfo* find_field(const std::string& name) const;
};

template <class T>
class ClassBinder;

// Process-wide: class registrations do not change between runs.
class TypeRegistry {
public:
    static TypeRegistry& instance();

    // Registers T under its names and lets T::bind fill in its members.
    // Registering a type twice keeps the first registration.
    template <class T>
    TypeInfo& add(const std::string& short_name, const std::string& full_name = {});

    const TypeInfo* find(const std::string& name) const;
    const TypeInfo* find(std::type_index type) const;
    std::unique_ptr<Component> create(const std::string& name) const;

    // Calls `method` on `target` with no argument (arg == nullptr) or one.
    // Throws ReflectError when there is no such public method of that arity.
    Value call(Component& target, const std::string& method, const Value* arg = nullptr,
               bool public_only = true) const;
    bool has_method(const Component& target, const std::string& method, bool public_only = true) const;
    // Reads a public property. Throws ReflectError when there is none; a
    // field is never a property.
    Value get_property(Component& target, const std::string& property) const;
    // Writes a public property; ReflectError when there is none or it has
    // no setter.
    void set_property(Component& target, const std::string& property, const Value& value) const;
    bool has_property(const Component& target, const std::string& property) const;

private:
    TypeRegistry() = default;
    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::unordered_map<std::string, TypeInfo*> by_name_;
    std::unordered_map<std::type_index, TypeInfo*> by_type_;
};

}  // namespace engine

#include "engine/reflect/class_binder.h"

namespace engine {

// True unless T is known to keep the component's empty hook: an override
// that cannot be seen from here counts as one.
template <class T>
constexpr bool overrides_update() {
    if constexpr (requires { &T::update; }) return !std::is_same_v<decltype(&T::update), void (Component::*)()>;
    else return true;
}
template <class T>
constexpr bool overrides_overlay() {
    if constexpr (requires { &T::on_overlay; })
        return !std::is_same_v<decltype(&T::on_overlay), void (Component::*)(OverlayPainter&)>;
    else return true;
}

template <class T>
TypeInfo& TypeRegistry::add(const std::string& short_name, const std::string& full_name) {
    if (auto it = by_type_.find(typeid(T)); it != by_type_.end()) return *it->second;
    auto info = std::make_unique<TypeInfo>();
    info->short_name = short_name;
    info->full_name = full_name.empty() ? short_name : full_name;
    info->type = typeid(T);
    info->updates = overrides_update<T>();
    info->overlays = overrides_overlay<T>();
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        info->factory = [] { return std::unique_ptr<Component>(new T()); };
    TypeInfo* raw = info.get();
    types_.push_back(std::move(info));
    by_type_[typeid(T)] = raw;
    by_name_.emplace(raw->short_name, raw);
    by_name_.emplace(raw->full_name, raw);
    ClassBinder<T> binder(*raw);
    if constexpr (requires { T::bind(binder); }) T::bind(binder);
    return *raw;
}

template <class T>
void register_type(const std::string& short_name, const std::string& full_name = {}) {
    TypeRegistry::instance().add<T>(short_name, full_name);
}

}  // namespace engine
