#pragma once
#include <string>
#include <vector>

class QueryManager;

// A stored room that no play reaches (an action cut short by an older build
// or a crash between its writes) is settled to the nearest state that play
// does reach before the restores read it: each rule names the first write of
// one action and completes that action's other writes. What it changes is
// logged, once: the settled state is stored.
class RoomSettle {
public:
    struct Condition {
        const char* key;
        std::vector<const char*> states;  // the key holds one of these
    };
    struct Completion {
        const char* key;
        const char* value;
        std::vector<const char*> done;  // states that need no write
    };
    struct Rule {
        std::vector<Condition> when;
        std::vector<Completion> then;
    };

    static const std::vector<Rule>& Rules();
    // Applies every rule in order, in one transaction; the number of
    // states written.
    static int Settle(QueryManager& query);
};
