/*
 * Runs an event's two kinds of listeners: calls described in scene data, resolved by name at the
 * time of the call, then functions added in code. Both go through guarded, and both lists are
 * copied first because a listener may change the event while it runs.
 */
#include "engine/ui/ui_event.h"

#include <algorithm>

#include "engine/core/guard.h"
#include "engine/core/log.h"
#include "engine/scene/component.h"

namespace engine {

void PersistentCall::invoke() const {
    Node* node = target.get();
    if (!node) {
        log_warning("listener \"" + method + "\": its target is gone");
        return;
    }
    Component* receiver = nullptr;
    // A named component is taken as it is; without a name, the first component that has the method
    // and is not about to be destroyed receives the call.
    if (!component.empty()) {
        receiver = node->get_component(component);
    } else {
        for (Component* c : node->components())
            if (!c->destroy_pending() && TypeRegistry::instance().has_method(*c, method)) {
                receiver = c;
                break;
            }
    }
    if (!receiver) {
        log_error("listener \"" + method + "\": no " + (component.empty() ? std::string("component") : component) +
                  " with it on \"" + node->name() + "\"");
        return;
    }
    guarded(receiver->type_name() + "." + method, [&] {
        if (arg) {
            // The call takes a pointer to a modifiable value, so it gets a local copy and the
            // stored argument stays as loaded.
            Value v(*arg);
            TypeRegistry::instance().call(*receiver, method, &v);
        } else {
            TypeRegistry::instance().call(*receiver, method);
        }
    });
}

int UiEvent::add_listener(Listener listener) {
    int token = next_++;
    listeners_.push_back({token, std::move(listener)});
    return token;
}

void UiEvent::remove_listener(int token) {
    std::erase_if(listeners_, [token](const Entry& e) { return e.token == token; });
}

void UiEvent::remove_all_listeners() { listeners_.clear(); }

void UiEvent::invoke() const {
    auto calls = persistent;
    for (const PersistentCall& call : calls) call.invoke();
    // Copied after the persistent calls, so a listener they add still runs this time, while one
    // added by a listener below waits for the next invoke.
    std::vector<Entry> snapshot = listeners_;
    for (const Entry& entry : snapshot) {
        // A listener removed by an earlier one is skipped, though the copy still holds it.
        bool still_there = std::any_of(listeners_.begin(), listeners_.end(),
                                       [&](const Entry& e) { return e.token == entry.token; });
        if (still_there) guarded("listener", entry.fn);
    }
}

void FieldCodec<PersistentCall>::decode(PersistentCall& call, const nlohmann::json& j, FieldContext& ctx) {
    call.component = j.value("component", std::string());
    call.method = j.at("method").get<std::string>();
    if (j.contains("arg") && !j.at("arg").is_null()) {
        const auto& a = j.at("arg");
        // Arguments are kept as text: the number 5 becomes "5". Strings bypass dump(), which would
        // add quotes.
        call.arg = a.is_string() ? a.get<std::string>() : a.dump();
    } else {
        // Clears any argument left from an earlier decode into the same call.
        call.arg.reset();
    }
    FieldCodec<Weak<Node>>::decode(call.target, j.at("target"), ctx);
}

}  // namespace engine
