/*
 * Turns a press into the shared dispatch, passing its own TAG because the base's static one would
 * log as ABCDEFG.
 */
#include "game/screens/b.h"

void B::bind(engine::ClassBinder<B>& b) { b.inherit<ABCDEFG>().order(20); }

void B::action(const engine::PointerEvent* data) {
    ABCDEFG::action(data);
    const DispatchStyle style{TAG, "action"};
    if (engine::Node* obj = hitObject(data, style)) dispatch(obj, style);
}
