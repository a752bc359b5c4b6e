/*
 * Shows a toast that fades in, stays a while and dismisses itself. Call setup before show: it sets
 * the text and the zero alpha from which the fade starts.
 */
#include "protection/view/toast_view.h"

#include "engine/scene/node.h"

namespace com::tavrin::kvguard::view {

void ToastView::awake() {
    BaseDialog::awake();
    node().set_active(false);
}

void ToastView::setup(const std::string& title) {
    m_title = title;
    if (tv_title) tv_title->set_text(title);
    if (auto* group = CanvasGroup()) group->set_alpha(0);
}

void ToastView::show() {
    node().set_active(true);
    node().set_as_last_sibling();
    engine::Weak<ToastView> self(this);
    FadeInAsync([self] {
        if (!self) return;
        if (auto* group = self->CanvasGroup()) group->interactable = true;
        // The 3.6 s start once the fade-in has finished and run in real time.
        self->start_routine(self->leaveLater());
    });
}

engine::Routine ToastView::leaveLater() {
    co_await engine::WaitForSecondsRealtime{3.6};
    dismiss(true);
}

}  // namespace com::tavrin::kvguard::view
