/*
 * Declares the banner component that shows a count-down text and hides on a click. Two separate
 * things decide whether it is seen: the node's active flag, which clicks and empty texts switch
 * off, and the canvas group's alpha, which the fades drive.
 */
#pragma once
#include <string>

#include "engine/core/object.h"
#include "engine/input/pointer_event.h"
#include "engine/reflect/class_binder.h"
#include "engine/scene/component.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"

namespace com::tavrin::kvguard::view {

// The count-down banner at the top of the kit's canvas. Transparent until it
// is animated; a click hides it.
class PopCountTimeTipView : public engine::Component, public engine::PointerClickHandler {
public:
    engine::Weak<engine::Text> m_title;

    void updatePopupTip(const std::string& v, const std::string& showDesc);
    void popupTipAnimate();
    // Reports the active flag alone: a banner faded to alpha 0 still counts as showing until its
    // node is switched off.
    bool isShowing() const { return node().active_self(); }
    std::string text() const { return m_title ? m_title->text : std::string(); }

    void awake() override;
    void on_pointer_click(const engine::PointerEvent&) override { node().set_active(false); }

    static void bind(engine::ClassBinder<PopCountTimeTipView>& b) {
        b.field("m_title", &PopCountTimeTipView::m_title);
    }

private:
    engine::Routine holdThenFade();
    engine::CanvasGroup* group();
    engine::TweenRef fade(float to);

    // Filled by group() on first use; go through group() rather than reading this directly, as it
    // starts out empty.
    engine::Weak<engine::CanvasGroup> m_CanvasGroup;
    engine::TweenRef m_TweenRunner;
};

}  // namespace com::tavrin::kvguard::view
