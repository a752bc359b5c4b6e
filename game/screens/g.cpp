/*
 * Turns the right arrow on and the left one off when wall "G" comes into view, and gives input to
 * the base class before its own hit test and dispatch.
 */
#include "game/screens/g.h"

#include "game/screens/screen_controller.h"

void G::bind(engine::ClassBinder<G>& b) { b.inherit<ABCDEFG>().order(20); }

void G::OnShowScreen() {
    ScreenController* sc = screenController.get();
    if (!sc) return;
    if (engine::Node* left = sc->LeftBtn.get()) left->set_active(false);
    if (engine::Node* right = sc->RightBtn.get()) right->set_active(true);
}

void G::action(const engine::PointerEvent* data) {
    ABCDEFG::action(data);
    const DispatchStyle style{TAG, "action", true};
    if (engine::Node* obj = hitObject(data, style)) dispatch(obj, style);
}
