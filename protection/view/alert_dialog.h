/*
 * Declares the alert's widgets, which bind exposes by name so that a template can fill them, and
 * the texts and callbacks that setup stores. The widgets are weak references and may be unset.
 */
#pragma once
#include <functional>
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "protection/view/base_dialog.h"

namespace com::tavrin::kvguard::view {

// A two-button alert on the kit's alert layer.
class AlertDialog : public BaseDialog {
public:
    engine::Weak<engine::Text> tv_title;
    engine::Weak<engine::Text> tv_message;
    engine::Weak<engine::Button> bt_confirm;
    engine::Weak<engine::Button> bt_cancel;
    std::string m_title, m_message, m_bt1, m_bt2;
    std::function<void()> m_onPositiveClicked;
    // May be empty; setup then hides bt_cancel.
    std::function<void()> m_onNegativeClicked;

    void awake() override;
    void setup(const std::string& title, const std::string& message, const std::string& bt1, const std::string& bt2,
               std::function<void()> onPositiveClicked, std::function<void()> onNegativeClicked);

    static void bind(engine::ClassBinder<AlertDialog>& b);
};

}  // namespace com::tavrin::kvguard::view
