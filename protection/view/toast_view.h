#pragma once
#include <string>

#include "engine/ui/text.h"
#include "protection/view/base_dialog.h"

namespace com::tavrin::kvguard::view {

// A short message on the toast layer; it leaves by itself after 3.6 s.
class ToastView : public BaseDialog {
public:
    engine::Weak<engine::Text> tv_title;
    std::string m_title;

    void awake() override;
    void setup(const std::string& title);
    void show() override;

    static void bind(engine::ClassBinder<ToastView>& b) {
        b.inherit<BaseDialog>().field("tv_title", &ToastView::tv_title);
    }

private:
    engine::Routine leaveLater();
};

}  // namespace com::tavrin::kvguard::view
