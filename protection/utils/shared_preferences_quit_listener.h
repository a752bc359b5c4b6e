#pragma once
#include "engine/core/object.h"
#include "engine/reflect/class_binder.h"
#include "engine/scene/component.h"

namespace com::tavrin::kvguard::utils {

// Writes the kit's store on every focus change. One per run: a second copy
// destroys its own object; the first is kept across scene loads.
class SharedPreferencesQuitListener : public engine::Component {
public:
    static void bind(engine::ClassBinder<SharedPreferencesQuitListener>&) {}
    static SharedPreferencesQuitListener* Instance() { return instance_.get(); }

    void awake() override;
    void on_application_focus(bool focused) override;

private:
    static inline engine::Weak<SharedPreferencesQuitListener> instance_;
};

}  // namespace com::tavrin::kvguard::utils
