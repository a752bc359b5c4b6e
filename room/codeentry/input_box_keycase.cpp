/*
 * Wires inputs 1 to 3 to a value that cycles through 0 to 2, places the knob by it and leaves the
 * comparison to KeyCheck.
 */
#include "room/codeentry/input_box_keycase.h"

#include <array>

#include "engine/ui/world_rect.h"

void InputBoxKeycase::bind(engine::ClassBinder<InputBoxKeycase>& b) { b.inherit<InputBox>(); }

void InputBoxKeycase::Init() {
    collectInputs();
    engine::Weak<InputBoxKeycase> self(this);
    for (int k = 1; k <= 3; ++k)
        wire(k, [self, k] {
            if (self) self->onClick(k - 1);
        });
    announceSetup();
}

// The stops are world heights, so the track art lines up whatever the
// window's own layout.
void InputBoxKeycase::onClick(int index) {
    static constexpr std::array<float, 3> heights{0, 100, -100};
    if (index < 0 || index >= InputCount) return;
    const int v = (Locknums[index] + 1) % 3;
    Locknums[index] = v;
    if (engine::Node* knob = display(index)) {
        engine::Vec2 at = engine::world_position(*knob);
        // Only the height changes; the knob keeps its own x. Value 2 puts it at -100, and the next
        // tap wraps to 0.
        at.y = heights[v];
        engine::set_world_position(*knob, at);
    }
    KeyCheck();
}
