/*
 * Stamps the pressed input with the running clickCount and compares through KeyCheck before the
 * count moves on.
 */
#include "room/codeentry/input_box_reheater.h"

void InputBoxReheater::bind(engine::ClassBinder<InputBoxReheater>& b) {
    b.inherit<InputBox>().field("clickCount", &InputBoxReheater::clickCount);
}

void InputBoxReheater::Init() {
    collectInputs();
    engine::Weak<InputBoxReheater> self(this);
    for (int k = 1; k <= 4; ++k)
        wire(k, [self, k] {
            if (self) self->onClick(k - 1);
        });
    announceSetup();
}

void InputBoxReheater::onClick(int index) {
    if (index < 0 || index >= InputCount) return;
    // Places count from 0: with answers 2, 0, 1, 3 the presses run input 2, 3, 1, 4.
    Locknums[index] = clickCount;
    KeyCheck();
    clickCount += 1;
    if (Locknums[index] != answers[index]) clickCount = 0;
}
