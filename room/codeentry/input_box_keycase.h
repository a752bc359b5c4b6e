#pragma once
#include "room/codeentry/input_box.h"

// Three sliders with three stops each: middle, up, down. A tap moves the
// slider's knob to the next stop.
class InputBoxKeycase : public InputBox {
public:
    static void bind(engine::ClassBinder<InputBoxKeycase>& b);

protected:
    void Init() override;

private:
    void onClick(int index);
};
