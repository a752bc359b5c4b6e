#pragma once
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "framework/singleton/i_singleton.h"
#include "framework/singleton/singleton_creator.h"

namespace com::tavrin::kelvos {

// The framework's component singleton: the live T of the loaded scenes, or
// one made on a persistent object "[Singleton]" + class name.
template <class T>
class SingletonMono : public engine::Component, public ISingleton {
public:
    static T& Instance() {
        T* live = mInstance().get();
        if (!live || live->destroy_pending()) {
            live = &SingletonCreator::CreateSingletonMono<T>();
            mInstance() = live;
        }
        return *live;
    }

    void OnSingletonInit() override {}

    void on_destroy() override {
        if (mInstance().get() == static_cast<T*>(this)) mInstance().reset();
    }

private:
    static engine::Weak<T>& mInstance() {
        static engine::Weak<T> instance;
        return instance;
    }
};

}  // namespace com::tavrin::kelvos
