/*
 * Resolves the pressed object through hitObject and dispatches it; without an event or object the
 * tap ends after one logged error.
 */
#include "game/screens/c.h"

void C::bind(engine::ClassBinder<C>& b) { b.inherit<ABCDEFG>().order(20); }

void C::action(const engine::PointerEvent* data) {
    ABCDEFG::action(data);
    const DispatchStyle style{TAG, "action"};
    if (engine::Node* obj = hitObject(data, style)) dispatch(obj, style);
}
