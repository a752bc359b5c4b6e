/*
 * Relays application focus changes to callbacks bound by name. The engine's focus notice becomes
 * an event on the kernel layer of the bus; this object is subscribed to the same event, and its
 * handler runs the bound callbacks. The pause notice sends nothing and only sets the flag that the
 * focus notice checks. The subscription lasts from awake until on_destroy or the destructor,
 * whichever comes first.
 */
#include "framework/system/kv_app_state.h"

#include <algorithm>

#include "engine/core/log.h"
#include "framework/events/t_global_events.h"

namespace com::tavrin::kelvos {

using Layer = TEventLayer::LayerEnum;

void KVAppState::bind(engine::ClassBinder<KVAppState>& b) {
    b.method("Initialize", &KVAppState::Initialize).method("UnBindEvent", &KVAppState::UnBindEvent);
}

KVAppState::~KVAppState() { unsubscribe(); }

void KVAppState::awake() {
    auto& bus = GameEventMgr::Instance();
    bus.Subscribe(TGlobalEvents::APP_ISBACKGROUND, OnEvent(this, &KVAppState::OnGameInBackgroud), Layer::KERNEL_EVT);
    bus.Subscribe(TGlobalEvents::APP_ISFOCUS, OnEvent(this, &KVAppState::OnGameIsFocused), Layer::KERNEL_EVT);
    subscribed_ = true;
}

void KVAppState::on_destroy() {
    // The override hides the base version, which clears the shared instance pointer when it refers
    // to this object, so it has to be called by hand.
    SingletonMono<KVAppState>::on_destroy();
    unsubscribe();
    OnGameInBackgroudEvents.clear();
    OnGameIsFocusedEvents.clear();
}

// The bus holds plain handlers: leave it however this object goes.
void KVAppState::unsubscribe() {
    // Both on_destroy and the destructor come here. The flag makes the second call do nothing, and
    // keeps an object that never woke from touching the bus.
    if (!subscribed_) return;
    subscribed_ = false;
    auto& bus = GameEventMgr::Instance();
    // The handlers are built anew from the same object and methods as in awake, so event, method
    // and layer must stay in step with the Subscribe calls there.
    bus.Unsubscribe(TGlobalEvents::APP_ISBACKGROUND, OnEvent(this, &KVAppState::OnGameInBackgroud), Layer::KERNEL_EVT);
    bus.Unsubscribe(TGlobalEvents::APP_ISFOCUS, OnEvent(this, &KVAppState::OnGameIsFocused), Layer::KERNEL_EVT);
}

// The flag has to be set before the focus notice arrives for that notice to send an event.
void KVAppState::on_application_pause(bool state) {
    isPause = state;
    log_state("OnApplicationPause");
}

void KVAppState::on_application_focus(bool state) {
    isFocus = state;
    log_state("OnApplicationFocus");
    // Focus changes outside a pause are recorded and logged but not announced. For example,
    // pause(true) then focus(false) sends APP_ISBACKGROUND, and focus(true) before pause(false)
    // sends APP_ISFOCUS.
    if (!isPause) return;
    auto& bus = GameEventMgr::Instance();
    if (isFocus)
        bus.Send(TGlobalEvents::APP_ISFOCUS, Layer::KERNEL_EVT, EventParams{});
    else
        bus.Send(TGlobalEvents::APP_ISBACKGROUND, Layer::KERNEL_EVT, EventParams{});
}

void KVAppState::log_state(const char* what) const {
    engine::log(std::string("[KVAppState]") + what + " isPause:" + (isPause ? "True" : "False") +
                " isFocus:" + (isFocus ? "True" : "False"));
}

// Keeps names unique within one list, which lets relay look a callback up again by its name alone.
void KVAppState::bind_to(Bindings& bindings, Action action, const std::string& eventName) {
    auto it = std::find_if(bindings.begin(), bindings.end(), [&](auto& b) { return b.first == eventName; });
    if (it != bindings.end()) it->second = std::move(action);
    else bindings.emplace_back(eventName, std::move(action));
}

void KVAppState::BindEvent_OnGameIsFocused(Action action, const std::string& eventName) {
    bind_to(OnGameIsFocusedEvents, std::move(action), eventName);
}

void KVAppState::BindEvent_OnGameInBackgroud(Action action, const std::string& eventName) {
    bind_to(OnGameInBackgroudEvents, std::move(action), eventName);
}

// A name that is not bound is ignored.
void KVAppState::UnBindEvent(const std::string& eventName) {
    auto named = [&](auto& b) { return b.first == eventName; };
    std::erase_if(OnGameInBackgroudEvents, named);
    std::erase_if(OnGameIsFocusedEvents, named);
}

// Callbacks may bind and unbind while the relay runs: the relay walks the
// names bound when it began, runs each one's current callback if it is still
// bound, and runs a copy, so that replacing a callback from inside itself is
// safe. Names bound during the relay wait for the next event.
void KVAppState::relay(const Bindings& bindings) {
    // The names are copied because a callback that binds or unbinds changes the vector and would
    // invalidate an iterator over it. With A, B and C bound, if A unbinds B and binds D, this pass
    // runs A and C.
    std::vector<std::string> names;
    names.reserve(bindings.size());
    for (auto& [name, action] : bindings) names.push_back(name);
    for (auto& name : names) {
        auto it = std::find_if(bindings.begin(), bindings.end(), [&](auto& b) { return b.first == name; });
        // Skips a name that an earlier callback has unbound, and a binding that holds an empty
        // function, which would throw when called.
        if (it == bindings.end() || !it->second) continue;
        Action action = it->second;
        action();
    }
}

// Runs for each APP_ISBACKGROUND on the kernel layer, whoever sent it; the key and parameters are
// not used.
void KVAppState::OnGameInBackgroud(int, const EventParams&) {
    engine::log("[KVAppState]应用切入到了后台");
    relay(OnGameInBackgroudEvents);
}

void KVAppState::OnGameIsFocused(int, const EventParams&) {
    engine::log("[KVAppState]应用回到了前台");
    relay(OnGameIsFocusedEvents);
}

}  // namespace com::tavrin::kelvos
