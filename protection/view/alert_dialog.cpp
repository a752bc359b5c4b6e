/*
 * Fills a two-button alert and ties its buttons to the caller's callbacks. The node is inactive
 * after awake, so setup must be followed by the inherited show to make it visible. Either button
 * runs its callback, if there is one, and then dismisses the alert with a fade.
 */
#include "protection/view/alert_dialog.h"

#include "engine/scene/node.h"
#include "protection/view/small_components.h"

namespace com::tavrin::kvguard::view {

void AlertDialog::bind(engine::ClassBinder<AlertDialog>& b) {
    b.inherit<BaseDialog>()
        .field("tv_title", &AlertDialog::tv_title)
        .field("tv_message", &AlertDialog::tv_message)
        .field("bt_confirm", &AlertDialog::bt_confirm)
        .field("bt_cancel", &AlertDialog::bt_cancel);
}

void AlertDialog::awake() {
    BaseDialog::awake();
    node().set_active(false);
}

void AlertDialog::setup(const std::string& title, const std::string& message, const std::string& bt1,
                        const std::string& bt2, std::function<void()> onPositiveClicked,
                        std::function<void()> onNegativeClicked) {
    m_title = title;
    m_message = message;
    m_bt1 = bt1;
    m_bt2 = bt2;
    m_onPositiveClicked = std::move(onPositiveClicked);
    m_onNegativeClicked = std::move(onNegativeClicked);
    // An alert without a negative callback offers only the confirm button.
    if (bt_cancel && !m_onNegativeClicked) bt_cancel->node().set_active(false);
    if (tv_title) tv_title->set_text(title);
    if (tv_message) tv_message->set_text(message);
    // The listeners hold a weak reference, so a click that arrives after the dialog is gone does
    // nothing.
    engine::Weak<AlertDialog> self(this);
    if (bt_confirm) {
        if (auto* marker = bt_confirm->get_component<UIMarker>()) marker->setText(bt1);
        // Clearing first keeps a repeated setup from stacking listeners and running the callback
        // twice.
        bt_confirm->remove_all_listeners();
        bt_confirm->add_listener([self] {
            if (!self) return;
            if (self->m_onPositiveClicked) self->m_onPositiveClicked();
            // Tested again because the callback may itself have destroyed the dialog.
            if (self) self->dismiss(true);
        });
    }
    if (bt_cancel) {
        bt_cancel->remove_all_listeners();
        bt_cancel->add_listener([self] {
            if (!self) return;
            if (self->m_onNegativeClicked) self->m_onNegativeClicked();
            if (self) self->dismiss(true);
        });
    }
}

}  // namespace com::tavrin::kvguard::view
