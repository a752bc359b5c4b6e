#pragma once
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/core/object.h"
#include "engine/engine.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_tree.h"

// The game's own component singleton. Instance returns a live component of
// T already in the loaded scenes, else creates one on a new object
// "__" + T's full type name that is kept across scene loads. No set-up
// hook is called. Subclasses are application-wide: each lives for the whole
// run, so the cached component stays valid.
template <class T>
class Singleton : public engine::Component {
public:
    static T* Instance() {
        // A weak handle rather than a raw pointer: it reads as none only
        // once the engine that owned the component has ended (one engine
        // after another in a test process).
        if (!_instance) {
            if (T* found = engine::Engine::current().tree().template find_object_of_type<T>()) {
                _instance = found;
                return found;
            }
            auto& tree = engine::Engine::current().tree();
            engine::Node* node = tree.create_node("__" + full_type_name());
            T* created = node->template add_component<T>();
            _instance = created;
            tree.keep(node);
        }
        return _instance.get();
    }

protected:
    static inline engine::Weak<T> _instance;

private:
    static std::string full_type_name() {
        if (const engine::TypeInfo* info = engine::TypeRegistry::instance().find(typeid(T))) return info->full_name;
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status),
                                                    std::free);
        return status == 0 && name ? std::string(name.get()) : std::string(typeid(T).name());
    }
};
