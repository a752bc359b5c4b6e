/*
 * Turns a C++ type into a dotted name, used in singleton errors and in the names of singleton
 * objects. The names in the type registry win; a type that is not registered has its mangled name
 * decoded instead.
 */
#include "framework/singleton/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string_view>

#include "engine/reflect/type_registry.h"

namespace com::tavrin::kelvos {

std::string full_type_name(const std::type_info& type) {
    if (const auto* info = engine::TypeRegistry::instance().find(std::type_index(type))) return info->full_name;
    int status = 0;
    // __cxa_demangle returns memory from malloc, hence std::free. If it fails, the raw mangled
    // name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string_view spelled = status == 0 && demangled ? demangled.get() : type.name();
    std::string name;
    for (size_t i = 0; i < spelled.size(); ++i) {
        if (spelled.substr(i, 2) == "::") {
            name += '.';
            ++i;
        } else {
            name += spelled[i];
        }
    }
    return name;
}

std::string short_type_name(const std::type_info& type) {
    if (const auto* info = engine::TypeRegistry::instance().find(std::type_index(type))) return info->short_name;
    std::string name = full_type_name(type);
    // Template arguments may hold dots of their own: cut before them.
    size_t end = name.find('<');
    // In "ns.Box<ns.Item>" the search runs backwards from the "<" and stops at the first dot,
    // giving "Box<ns.Item>".
    size_t dot = name.rfind('.', end == std::string::npos ? std::string::npos : end);
    return dot == std::string::npos ? name : name.substr(dot + 1);
}

}  // namespace com::tavrin::kelvos
