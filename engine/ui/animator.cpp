/*
 * Stores parameters, triggers and a state name, and logs the set and play calls; reset_trigger()
 * and awake() leave no entry in the log.
 */
#include "engine/ui/animator.h"

namespace engine {

void Animator::set_bool(const std::string& name, bool value) {
    bools_[name] = value;
    history_.push_back("bool " + name + "=" + (value ? "true" : "false"));
}

bool Animator::get_bool(const std::string& name) const {
    // find() keeps a query from adding the name; an unknown one reads as false.
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

void Animator::set_trigger(const std::string& name) {
    triggers_[name] = true;
    history_.push_back("trigger " + name);
}

void Animator::reset_trigger(const std::string& name) { triggers_.erase(name); }

bool Animator::is_trigger_set(const std::string& name) const { return triggers_.contains(name); }

void Animator::play(const std::string& state) {
    state_ = state;
    history_.push_back("play " + state);
}

void Animator::awake() {
    // A play() made before awake() keeps its state.
    if (state_.empty()) state_ = default_state;
}

void Animator::bind(ClassBinder<Animator>& b) { b.field("state", &Animator::default_state); }

}  // namespace engine
