#include "engine/core/action_scope.h"

#include <algorithm>
#include <utility>

namespace engine {

ActionScope::State& ActionScope::state() {
    static State s;
    return s;
}

ActionScope::ActionScope() noexcept : outermost_(state().depth++ == 0) {}

ActionScope::~ActionScope() {
    State& s = state();
    if (--s.depth > 0) return;
    bool keep = !std::exchange(s.failed, false);
    // A participant may start another scope while it finishes (a log sink
    // that writes, say): it joins that one, not this.
    std::vector<Participant*> ending = std::exchange(s.participants, {});
    for (Participant* p : ending) p->action_ended(keep);
}

void ActionScope::fail() noexcept {
    if (outermost_) state().failed = true;
}

bool ActionScope::active() { return state().depth > 0; }

void ActionScope::join(Participant& participant) {
    State& s = state();
    if (s.depth == 0) return;
    if (std::find(s.participants.begin(), s.participants.end(), &participant) == s.participants.end())
        s.participants.push_back(&participant);
}

void ActionScope::leave(Participant& participant) noexcept {
    std::erase(state().participants, &participant);
}

}  // namespace engine
