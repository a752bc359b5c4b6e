#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/reflect/class_binder.h"
#include "framework/events/game_event_mgr.h"
#include "framework/singleton/singleton_mono.h"

namespace com::tavrin::kelvos {

// The application-state service: turns the engine's focus changes while
// paused into APP_ISBACKGROUND and APP_ISFOCUS on the kernel layer, hears
// them itself and runs the callbacks bound to them by name.
class KVAppState : public SingletonMono<KVAppState> {
public:
    using Action = std::function<void()>;

    static void bind(engine::ClassBinder<KVAppState>& b);
    ~KVAppState() override;

    void Initialize() {}
    // A binding of the same name is replaced.
    void BindEvent_OnGameIsFocused(Action action, const std::string& eventName);
    void BindEvent_OnGameInBackgroud(Action action, const std::string& eventName);
    // Removes the name from both kinds of binding.
    void UnBindEvent(const std::string& eventName);

    void OnGameInBackgroud(int key, const EventParams& paramList);
    void OnGameIsFocused(int key, const EventParams& paramList);

    void awake() override;
    void on_destroy() override;
    void on_application_pause(bool state) override;
    void on_application_focus(bool state) override;

    bool isPause = false;
    bool isFocus = false;

private:
    // In binding order; a replaced binding keeps its place.
    using Bindings = std::vector<std::pair<std::string, Action>>;
    static void bind_to(Bindings& bindings, Action action, const std::string& eventName);
    static void relay(const Bindings& bindings);
    void unsubscribe();
    void log_state(const char* what) const;

    Bindings OnGameInBackgroudEvents;
    Bindings OnGameIsFocusedEvents;
    bool subscribed_ = false;
};

}  // namespace com::tavrin::kelvos
