#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/reflect/type_registry.h"
#include "engine/scene/component.h"

namespace engine {

// A state machine placeholder: it holds bool parameters, pending triggers
// and the name of the current state, and records what was set, so the
// effect of the game's calls can be shown and checked. It plays no clips.
class Animator : public Component {
public:
    std::string default_state;  // scene field "state"

    void set_bool(const std::string& name, bool value);
    bool get_bool(const std::string& name) const;
    void set_trigger(const std::string& name);
    void reset_trigger(const std::string& name);
    bool is_trigger_set(const std::string& name) const;
    void play(const std::string& state);
    const std::string& current_state() const { return state_; }

    // Everything set, in order: "bool name=true", "trigger name", "play state".
    const std::vector<std::string>& history() const { return history_; }

    void awake() override;

    static void bind(ClassBinder<Animator>& b);

private:
    std::map<std::string, bool> bools_;
    std::map<std::string, bool> triggers_;
    std::string state_;
    std::vector<std::string> history_;
};

}  // namespace engine
