#pragma once
#include "room/codeentry/input_box.h"

// Four buttons pressed in a set order: each press stamps the button with its
// place in the order; a press out of turn starts the count again, while the
// stamps already on other buttons stay until they are pressed again.
class InputBoxReheater : public InputBox {
public:
    static void bind(engine::ClassBinder<InputBoxReheater>& b);

    int clickCount = 0;

protected:
    void Init() override;

private:
    void onClick(int index);
};
