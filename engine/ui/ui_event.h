#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/reflect/type_registry.h"

namespace engine {

class Node;

// A listener bound in the scene: a public method, by name, of a component of
// the target object, with no argument or one text argument. Without a
// component type the first component of the target that has the method is
// called.
struct PersistentCall {
    Weak<Node> target;
    std::string component;
    std::string method;
    std::optional<std::string> arg;

    // Logs and skips a dead target or a missing method; guarded.
    void invoke() const;
};

// The event of a widget (a button's click): the persistent calls from the
// scene, then the listeners added at run time. remove_all_listeners removes
// only run-time listeners.
class UiEvent {
public:
    using Listener = std::function<void()>;

    std::vector<PersistentCall> persistent;

    int add_listener(Listener listener);
    void remove_listener(int token);
    void remove_all_listeners();
    size_t listener_count() const { return listeners_.size(); }

    // Every call is guarded; listeners added while it runs wait for the next
    // invoke, listeners removed while it runs are not called.
    void invoke() const;

private:
    struct Entry {
        int token;
        Listener fn;
    };
    std::vector<Entry> listeners_;
    int next_ = 1;
};

// Scene form of a persistent call:
//   { "target": "UI/Menu", "component": "MenuController", "method": "OnOpen", "arg": "x" }
// ("component" and "arg" optional). An event field is a list of these.
template <>
struct FieldCodec<PersistentCall> {
    static std::string type_name() { return "PersistentCall"; }
    static void decode(PersistentCall& call, const nlohmann::json& j, FieldContext& ctx);
};

template <>
struct FieldCodec<UiEvent> {
    static std::string type_name() { return "Event"; }
    static void decode(UiEvent& event, const nlohmann::json& j, FieldContext& ctx) {
        FieldCodec<std::vector<PersistentCall>>::decode(event.persistent, j, ctx);
    }
};

}  // namespace engine
