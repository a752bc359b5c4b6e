/*
 * Turns the left arrow on and the right one off when wall "F" comes into view, and gives input to
 * the base class before its own hit test and dispatch.
 */
#include "game/screens/f.h"

#include "game/screens/screen_controller.h"

void F::bind(engine::ClassBinder<F>& b) { b.inherit<ABCDEFG>().order(20); }

void F::OnShowScreen() {
    ScreenController* sc = screenController.get();
    if (!sc) return;
    if (engine::Node* left = sc->LeftBtn.get()) left->set_active(true);
    if (engine::Node* right = sc->RightBtn.get()) right->set_active(false);
}

void F::action(const engine::PointerEvent* data) {
    ABCDEFG::action(data);
    const DispatchStyle style{TAG, "action", true};
    if (engine::Node* obj = hitObject(data, style)) dispatch(obj, style);
}
