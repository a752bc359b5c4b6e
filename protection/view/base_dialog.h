#pragma once
#include <functional>

#include "engine/core/object.h"
#include "engine/reflect/class_binder.h"
#include "engine/scene/component.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"

namespace com::tavrin::kvguard::view {

// The common base of the kit's dialogs: created hidden at alpha 0, shown
// with a 0.2 s fade on unscaled time, dismissed with a fade or at once. Its
// tweens are linked to the kit's canvas, so they end with it.
class BaseDialog : public engine::Component {
public:
    engine::Weak<engine::Node> modelWaitPanel;

    bool IsDismissing() const { return isDismissing_; }
    engine::CanvasGroup* CanvasGroup();

    void awake() override;
    virtual void show();
    void dismiss(bool withAnimation);
    void FadeInAsync(std::function<void()> onComplete);
    void FadeOutAsync(std::function<void()> onComplete);
    void OnCanvasAlpha_Changed(float a);

    static void bind(engine::ClassBinder<BaseDialog>& b) { b.field("modelWaitPanel", &BaseDialog::modelWaitPanel); }

protected:
    // Run once the dialog is marked dismissing, before it goes.
    virtual void on_dismissing() {}

private:
    void fade_to(float target, std::function<void()> onComplete);

    engine::Weak<engine::CanvasGroup> m_CanvasGroup;
    bool isDismissing_ = false;
    engine::TweenRef m_TweenRunner;
};

}  // namespace com::tavrin::kvguard::view
