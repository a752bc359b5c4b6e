#pragma once
#include <functional>
#include <string>

#include "engine/core/object.h"
#include "engine/reflect/class_binder.h"
#include "engine/scene/component.h"
#include "engine/ui/text.h"

namespace com::tavrin::kvguard::view {

// Marks a button of a dialog template and holds its label.
class UIMarker : public engine::Component {
public:
    engine::Weak<engine::Text> m_Labeltext;

    void setText(const std::string& t) {
        if (m_Labeltext) m_Labeltext->set_text(t);
    }
    std::string text() const { return m_Labeltext ? m_Labeltext->text : std::string(); }

    static void bind(engine::ClassBinder<UIMarker>& b) { b.field("m_Labeltext", &UIMarker::m_Labeltext); }
};

// A clickable area of a template: its button calls FireClick.
class ViewClickListener : public engine::Component {
public:
    std::function<void()> OnViewClicked;

    void FireClick() {
        if (OnViewClicked) OnViewClicked();
    }

    static void bind(engine::ClassBinder<ViewClickListener>& b) { b.method("FireClick", &ViewClickListener::FireClick); }
};

class IBackPressListener {
public:
    virtual ~IBackPressListener() = default;
    virtual void onBack() = 0;
};

class BackPressListener : public IBackPressListener {
public:
    explicit BackPressListener(std::function<void()> onBack_) : m_onBack(std::move(onBack_)) {}
    void onBack() override {
        if (m_onBack) m_onBack();
    }
    std::function<void()> m_onBack;
};

}  // namespace com::tavrin::kvguard

namespace com::tavrin::kvguard {
// Declared for callers of the kit; nothing implements it.
class OnResultListener {
public:
    virtual ~OnResultListener() = default;
    virtual void OnResult(int type, const std::string& msg) = 0;
};
}  // namespace com::tavrin::kvguard
