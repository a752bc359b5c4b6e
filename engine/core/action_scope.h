#pragma once
#include <vector>

namespace engine {

// One unit of work of the program: what one engine callback (a tap's
// dispatch, a frame hook, a routine step, a timer) changes in a store is kept
// together or not at all. Scopes nest and only the outermost counts: a store
// joins it on its first change and is told once, when it ends, whether to
// keep what the callback did (not when the callback ended by an exception).
// Main thread only.
class ActionScope {
public:
    class Participant {
    public:
        virtual void action_ended(bool keep) = 0;

    protected:
        ~Participant() = default;
    };

    ActionScope() noexcept;
    ~ActionScope();
    ActionScope(const ActionScope&) = delete;
    ActionScope& operator=(const ActionScope&) = delete;

    // The callback of this scope failed; an inner scope's failure is the
    // inner callback's own and does not undo the outer one.
    void fail() noexcept;

    static bool active();
    // Told when the outermost scope ends; once per scope however often it
    // joins.
    static void join(Participant& participant);
    // A participant that goes away before the end.
    static void leave(Participant& participant) noexcept;

private:
    struct State {
        int depth = 0;
        bool failed = false;
        std::vector<Participant*> participants;
    };
    static State& state();
    bool outermost_;
};

}  // namespace engine
