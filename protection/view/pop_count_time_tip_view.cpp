/*
 * Shows, updates and fades the count-down banner. updatePopupTip sets the text or hides the
 * banner. popupTipAnimate fades it in, holds it for ten real-time seconds through holdThenFade,
 * then fades it out. Both fades go through one tween handle and one canvas group, which group()
 * finds or adds on first use.
 */
#include "protection/view/pop_count_time_tip_view.h"

#include "engine/scene/node.h"
#include "engine/tween/tweens.h"
#include "protection/view/pgk_root.h"

namespace com::tavrin::kvguard::view {

engine::CanvasGroup* PopCountTimeTipView::group() {
    if (!m_CanvasGroup) {
        m_CanvasGroup = node().get_component<engine::CanvasGroup>();
        if (!m_CanvasGroup) m_CanvasGroup = node().add_component<engine::CanvasGroup>();
    }
    return m_CanvasGroup.get();
}

void PopCountTimeTipView::awake() { group()->set_alpha(0); }

void PopCountTimeTipView::updatePopupTip(const std::string& v, const std::string& showDesc) {
    if (!node().active_self()) node().set_active(true);
    // An empty description hides the banner and leaves the old title in place. Otherwise "A" and
    // "05:00" give "A : 05:00".
    if (showDesc.empty()) {
        node().set_active(false);
        return;
    }
    if (m_title) m_title->set_text(v + " : " + showDesc);
}

engine::TweenRef PopCountTimeTipView::fade(float to) {
    // The earlier tween is stopped first, so that two fades never drive the same alpha at once.
    m_TweenRunner.kill();
    engine::CanvasGroup* g = group();
    m_TweenRunner = engine::tween::fade(*g, to, 0.2).set_ease(engine::Ease::Linear).set_update(true);
    if (PGKRoot* root = PGKRoot::Current()) m_TweenRunner.set_link(root->node());
    return m_TweenRunner;
}

void PopCountTimeTipView::popupTipAnimate() {
    group()->set_alpha(0);
    node().set_active(true);
    engine::Weak<PopCountTimeTipView> self(this);
    fade(1).on_complete([self] {
        if (!self) return;
        self->node().set_active(true);
        self->group()->interactable = true;
        // The hold runs on the kit's canvas, not on the banner; with no canvas in use, the banner
        // gets no timed fade-out.
        if (PGKRoot* root = PGKRoot::Current()) root->start_routine(self->holdThenFade());
    });
}

engine::Routine PopCountTimeTipView::holdThenFade() {
    engine::Weak<PopCountTimeTipView> self(this);
    co_await engine::WaitForSecondsRealtime{10};
    // The banner may have been destroyed during the wait, so the weak reference is tested before
    // any member is used.
    if (!self) co_return;
    self->group()->interactable = false;
    self->fade(0);
}

}  // namespace com::tavrin::kvguard::view
