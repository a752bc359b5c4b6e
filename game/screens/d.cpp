/*
 * Sends each press through hitObject and dispatch in the default style, so with no redirect and no
 * window after a gimmick.
 */
#include "game/screens/d.h"

void D::bind(engine::ClassBinder<D>& b) { b.inherit<ABCDEFG>().order(20); }

void D::action(const engine::PointerEvent* data) {
    ABCDEFG::action(data);
    const DispatchStyle style{TAG, "action"};
    if (engine::Node* obj = hitObject(data, style)) dispatch(obj, style);
}
