#pragma once
#include <string>

#include "engine/core/signal.h"
#include "engine/input/pointer_event.h"
#include "engine/ui/selectable.h"

namespace engine {

// A one-line text entry. A click gives it the keyboard focus (one field at
// a time); typed and pasted text goes to the focused field through the
// input system. Losing the focus (another click, submit) ends the edit.
class InputField : public Selectable, public PointerDownHandler, public PointerClickHandler {
public:
    int character_limit = 0;  // 0: no limit (counted in code points)

    const std::string& text() const { return text_; }
    // Sets the text (cut to the limit); raises on_value_changed when it
    // changed.
    void set_text(const std::string& text);

    bool focused() const;
    void focus();
    // Ends the edit: raises on_end_edit with the text and drops the focus.
    void end_edit();

    // Keyboard input while focused (ignored otherwise, or when not
    // interactable). Control characters are dropped; line breaks too, as the
    // field is one line.
    void type_text(const std::string& utf8);
    void paste(const std::string& utf8) { type_text(utf8); }
    void backspace();

    Signal<const std::string&> on_value_changed;
    Signal<const std::string&> on_end_edit;

    void on_pointer_down(const PointerEvent&) override {}
    void on_pointer_click(const PointerEvent&) override { focus(); }
    void on_disable() override;

    // Scene fields: "interactable", "text", "characterLimit".
    static void bind(ClassBinder<InputField>& b);

private:
    std::string text_;
};

}  // namespace engine
