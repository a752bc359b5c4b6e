#pragma once
#include <memory>
#include <stdexcept>
#include <type_traits>

#include "engine/engine.h"
#include "engine/scene/scene_tree.h"
#include "framework/singleton/i_singleton.h"
#include "framework/singleton/type_name.h"

namespace com::tavrin::kelvos {

// Makes the instances of both singleton bases. A plain singleton class
// declares its parameterless constructor non-public and befriends this
// class, so that nothing else can make a second instance.
class SingletonCreator {
public:
    template <class T>
    static std::unique_ptr<T> CreateSingleton() {
        // A public parameterless constructor does not count: anyone could
        // make a second instance with it.
        if constexpr (std::is_default_constructible_v<T> || !requires { new T(); }) {
            throw std::logic_error("Non-public ctor() not found! in " + full_type_name(typeid(T)));
        } else {
            std::unique_ptr<T> instance(new T());
            static_cast<ISingleton&>(*instance).OnSingletonInit();
            return instance;
        }
    }

    // A live T in the loaded scenes is returned as it is (it stays the
    // scene's); otherwise a new persistent object "[Singleton]" + the class
    // name carries a new T.
    template <class T>
    static T& CreateSingletonMono() {
        auto& tree = engine::Engine::current().tree();
        if (T* found = tree.find_object_of_type<T>()) return *found;
        engine::Node* node = tree.create_node("[Singleton]" + short_type_name(typeid(T)));
        tree.keep(node);
        T* created = node->add_component<T>();
        static_cast<ISingleton&>(*created).OnSingletonInit();
        return *created;
    }
};

}  // namespace com::tavrin::kelvos
