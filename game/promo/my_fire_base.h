#pragma once
#include "engine/reflect/class_binder.h"
#include "game/flow/singleton.h"

// The push-notification hook; nothing calls it and it does nothing.
class MyFireBase : public Singleton<MyFireBase> {
public:
    static void bind(engine::ClassBinder<MyFireBase>& b) { b.method("InitFCM", &MyFireBase::InitFCM); }

    void start() override {}
    void InitFCM() {}
};
