#pragma once
#include "room/codeentry/input_box.h"

// Three fins that turn in 45-degree steps: a tap turns the fin on, four
// taps bring it back upright. The symbols are not used.
class InputBoxFish : public InputBox {
public:
    static void bind(engine::ClassBinder<InputBoxFish>& b);

protected:
    void Init() override;

private:
    void LockParts(int index);
};
