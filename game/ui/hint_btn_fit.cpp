/*
 * Copies the target's world size and position to its own node once, at start, so later changes of
 * the target are not followed; without a target nothing changes.
 */
#include "game/ui/hint_btn_fit.h"

#include "engine/ui/world_rect.h"

void HintBtnFit::bind(engine::ClassBinder<HintBtnFit>& b) { b.field("target", &HintBtnFit::target); }

void HintBtnFit::start() {
    engine::Node* other = target.get();
    if (!other) return;
    engine::Rect rect = engine::world_rect(*other);
    node().rect().size_delta = {rect.width, rect.height};
    engine::set_world_position(node(), engine::world_position(*other));
}
