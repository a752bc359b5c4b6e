/*
 * Looks up registered types and runs their members by name on live components. call(),
 * get_property() and set_property() take the TypeInfo from the target, search it, and invoke the
 * closure stored in the entry found; failures are raised as ReflectError, while the find and has
 * functions report absence through null or false. The searches that return an entry run from the
 * newest to the oldest, which is how a derived class replaces what it inherited.
 */
#include "engine/reflect/type_registry.h"

#include "engine/scene/component.h"

namespace engine {

// The arity has to match exactly, so a derived f(x) does not hide an inherited f(). With
// public_only set, a newer private entry is passed over and an older public one of the same name
// can still be found. The result points into the vector, so adding methods can invalidate it.
const MethodInfo* TypeInfo::find_method(const std::string& name, int arity, bool public_only) const {
    // Later registrations (a derived class's) win over inherited ones.
    for (auto it = methods.rbegin(); it != methods.rend(); ++it)
        if (it->name == name && it->arity == arity && (it->is_public || !public_only)) return &*it;
    return nullptr;
}

// Ignores the arity, which lets call() tell a wrong argument count from an unknown name.
bool TypeInfo::has_method_named(const std::string& name, bool public_only) const {
    for (auto& m : methods)
        if (m.name == name && (m.is_public || !public_only)) return true;
    return false;
}

const PropertyInfo* TypeInfo::find_property(const std::string& name) const {
    for (auto it = properties.rbegin(); it != properties.rend(); ++it)
        if (it->name == name) return &*it;
    return nullptr;
}

const FieldInfo* TypeInfo::find_field(const std::string& name) const {
    for (auto it = fields.rbegin(); it != fields.rend(); ++it)
        if (it->name == name) return &*it;
    return nullptr;
}

// Created on first use, so registrations made during static initialisation do not depend on the
// order of source files.
TypeRegistry& TypeRegistry::instance() {
    static TypeRegistry registry;
    return registry;
}

const TypeInfo* TypeRegistry::find(const std::string& name) const {
    auto it = by_name_.find(name);
    return it == by_name_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::find(std::type_index type) const {
    auto it = by_type_.find(type);
    return it == by_type_.end() ? nullptr : it->second;
}

// Null means either an unknown name or a type registered without a factory. Otherwise the caller
// owns the new component.
std::unique_ptr<Component> TypeRegistry::create(const std::string& name) const {
    const TypeInfo* info = find(name);
    if (!info || !info->factory) return nullptr;
    return info->factory();
}

// The presence of `arg` selects the arity: null looks for a method of no argument, anything else
// for a method of one. An empty Value passed by address therefore still counts as an argument.
// Errors from converting it come out of the closure unchanged.
Value TypeRegistry::call(Component& target, const std::string& method, const Value* arg, bool public_only) const {
    const TypeInfo* info = target.type_info();
    if (!info) throw ReflectError("type of \"" + target.name() + "\" is not registered");
    const MethodInfo* m = info->find_method(method, arg ? 1 : 0, public_only);
    if (!m) {
        if (info->has_method_named(method, public_only))
            throw ReflectError(info->short_name + "." + method + ": wrong number of arguments");
        throw ReflectError(info->short_name + "." + method + ": no such method");
    }
    return m->call(target, arg);
}

// True does not promise that a call will succeed, since the argument count is not compared.
bool TypeRegistry::has_method(const Component& target, const std::string& method, bool public_only) const {
    const TypeInfo* info = target.type_info();
    return info && info->has_method_named(method, public_only);
}

Value TypeRegistry::get_property(Component& target, const std::string& property) const {
    const TypeInfo* info = target.type_info();
    const PropertyInfo* p = info ? info->find_property(property) : nullptr;
    // The name comes from the target because `info` may be null: an unregistered type and an
    // unknown property both end here.
    if (!p) throw ReflectError(target.type_name() + "." + property + ": no such property");
    return p->get(target);
}

void TypeRegistry::set_property(Component& target, const std::string& property, const Value& value) const {
    const TypeInfo* info = target.type_info();
    const PropertyInfo* p = info ? info->find_property(property) : nullptr;
    if (!p) throw ReflectError(target.type_name() + "." + property + ": no such property");
    // Only the newest entry of that name counts, so a derived getter-only property makes an
    // inherited writable one read-only.
    if (!p->set) throw ReflectError(target.type_name() + "." + property + ": property is read-only");
    p->set(target, value);
}

// Also true for read-only properties, so it does not tell whether set_property() will work.
bool TypeRegistry::has_property(const Component& target, const std::string& property) const {
    const TypeInfo* info = target.type_info();
    return info && info->find_property(property);
}

}  // namespace engine
