/*
 * Runs the life of a dialog: hidden in awake, faded in by show, faded out or removed at once by
 * dismiss. Both fades go through fade_to, which keeps at most one tween in m_TweenRunner. After
 * showing or destroying a node the dialog asks PGKRoot to work out the shadow again.
 */
#include "protection/view/base_dialog.h"

#include "engine/core/log.h"
#include "engine/scene/node.h"
#include "engine/tween/tweens.h"
#include "protection/view/pgk_root.h"

namespace com::tavrin::kvguard::view {

// Looks the component up on first use and again if the weak reference has expired; returns null
// when the node has none.
engine::CanvasGroup* BaseDialog::CanvasGroup() {
    if (!m_CanvasGroup) m_CanvasGroup = node().get_component<engine::CanvasGroup>();
    return m_CanvasGroup.get();
}

void BaseDialog::awake() {
    // Called for its side effect: the kit's canvas exists before any dialog is used.
    PGKRoot::GetInstance();
    if (auto* group = CanvasGroup()) group->set_alpha(0);
}

void BaseDialog::show() {
    node().set_active(true);
    node().set_as_last_sibling();
    // The raw this is sound because fade_to runs the callback either at once or after testing its
    // weak reference.
    FadeInAsync([this] {
        if (auto* group = CanvasGroup()) {
            group->interactable = true;
            group->set_alpha(1);
        }
    });
    PGKRoot::GetInstance().UpdateLayers();
}

void BaseDialog::dismiss(bool withAnimation) {
    // The first call wins: dismiss(false) during a fade-out does not cut the fade short.
    if (isDismissing_) return;
    engine::log("dismiss:" + node().name() + "withAnimation:" + (withAnimation ? "True" : "False"));
    // Set before on_dismissing, so a dismiss made from that hook returns at once.
    isDismissing_ = true;
    on_dismissing();
    if (auto* group = CanvasGroup()) group->interactable = false;
    if (withAnimation) {
        FadeOutAsync([this] {
            node().destroy();
            // Current is used rather than GetInstance, so closing a dialog cannot create a new
            // root.
            if (PGKRoot* root = PGKRoot::Current()) root->UpdateLayers();
        });
    } else {
        node().destroy();
        if (PGKRoot* root = PGKRoot::Current()) root->UpdateLayers();
    }
}

void BaseDialog::FadeInAsync(std::function<void()> onComplete) { fade_to(1, std::move(onComplete)); }

void BaseDialog::FadeOutAsync(std::function<void()> onComplete) { fade_to(0, std::move(onComplete)); }

void BaseDialog::OnCanvasAlpha_Changed(float a) {
    if (auto* group = CanvasGroup()) group->set_alpha(a);
}

void BaseDialog::fade_to(float target, std::function<void()> onComplete) {
    node().set_active(true);
    engine::CanvasGroup* group = CanvasGroup();
    if (!group) return;
    // Nothing to animate, so the old tween is stopped and the callback runs before fade_to
    // returns. A dialog dismissed at alpha 0 is thus destroyed at once.
    if (group->alpha == target) {
        m_TweenRunner.kill();
        if (onComplete) onComplete();
        return;
    }
    m_TweenRunner.kill();
    engine::Weak<BaseDialog> self(this);
    m_TweenRunner = engine::tween::to(
                        group, [group] { return group->alpha; }, [self](float a) {
                            if (self) self->OnCanvasAlpha_Changed(a);
                        },
                        target, 0.2)
                        .set_ease(engine::Ease::Linear)
                        .set_update(true)
                        .on_complete([self, onComplete = std::move(onComplete)] {
                            if (self && onComplete) onComplete();
                        });
    if (PGKRoot* root = PGKRoot::Current()) m_TweenRunner.set_link(root->node());
}

}  // namespace com::tavrin::kvguard::view
