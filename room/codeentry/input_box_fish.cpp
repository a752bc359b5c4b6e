/*
 * Wires inputs 1 to 3 to a value that cycles through 0 to 3 and sets the fin's angle, then leaves
 * the comparison to KeyCheck.
 */
#include "room/codeentry/input_box_fish.h"

void InputBoxFish::bind(engine::ClassBinder<InputBoxFish>& b) { b.inherit<InputBox>(); }

void InputBoxFish::Init() {
    collectInputs();
    engine::Weak<InputBoxFish> self(this);
    for (int k = 1; k <= 3; ++k)
        wire(k, [self, k] {
            if (self) self->LockParts(k - 1);
        });
    announceSetup();
}

void InputBoxFish::LockParts(int index) {
    if (index < 0 || index >= InputCount) return;
    const int v = (Locknums[index] + 1) % 4;
    Locknums[index] = v;
    // Values 0, 1, 2 and 3 give 0, -45, -90 and -135 degrees.
    if (engine::Node* fin = display(index)) fin->rect().rotation = -static_cast<float>(v * 45 % 180);
    KeyCheck();
}
