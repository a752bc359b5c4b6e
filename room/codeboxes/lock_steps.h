#pragma once
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "room/codeentry/input_box.h"

class QueryManager;

// Steps the locks with their own buttons share: wiring the buttons, the
// one-second wait after the last press of a right entry, and the log of
// the entered values.
namespace lock_steps {

// The window's direct children "input1" .. "input<count>", each button's
// click running handler(k) for k = 1 .. count. A missing button is skipped.
template <class Lock>
std::vector<engine::Weak<engine::Node>> wireButtons(Lock& lock, int count, void (Lock::*handler)(int)) {
    std::vector<engine::Weak<engine::Node>> buttons;
    engine::Weak<Lock> self(&lock);
    for (int k = 1; k <= count; ++k) {
        engine::Node* input = lock.node().find_child("input" + std::to_string(k));
        buttons.emplace_back(input);
        auto* button = input ? input->template get_component<engine::Button>() : nullptr;
        if (!button) continue;
        button->add_listener([self, handler, k] {
            if (self) (self.get()->*handler)(k);
        });
    }
    return buttons;
}

// Advances a running success timer by the frame's scaled step; true (and
// the timer stopped) once it has run a second.
bool successDue(float& addTime, bool& isadtime);

// "input1 == v1" .. "inputN == vN", one line each.
void logValues(const std::vector<int>& values);

// The preconditions in insertion order: "none" holds and ends the walk; a
// stored state other than the required word is logged and ends it unmet;
// a match holds and goes on. With no pairs the flag keeps its value.
void walkConditions(QueryManager* queryManager, const InputBox::Conditions& conditions, bool& isClearconditions);

// The button on each listed object is made (non-)interactable.
void setInteractable(const std::vector<engine::Weak<engine::Node>>& buttons, bool interactable);

}  // namespace lock_steps
