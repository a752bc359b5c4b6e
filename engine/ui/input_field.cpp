/*
 * Holds the text of an entry field and edits it by whole UTF-8 code points. The focus lives in the
 * input system, not in the field, so focused() compares pointers there. Typing and backspace build
 * a new string and hand it to set_text, which applies the limit and raises the change signal.
 */
#include "engine/ui/input_field.h"

#include "engine/input/input.h"

namespace engine {

namespace {

// Code points of a UTF-8 text, each as its bytes.
std::vector<std::string> code_points(const std::string& s) {
    std::vector<std::string> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the length: 0xC3 starts two bytes, 0xE2 three, 0xF0 four.
        // A stray continuation byte counts as one, so the loop moves on.
        size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        // A sequence cut off at the end of the string keeps the bytes it has.
        if (i + n > s.size()) n = s.size() - i;
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

std::string limited(const std::string& s, int limit) {
    if (limit <= 0) return s;
    auto cps = code_points(s);
    if (int(cps.size()) <= limit) return s;
    std::string out;
    for (int i = 0; i < limit; ++i) out += cps[size_t(i)];
    return out;
}

// The input system when there is one; asking must not add one (this runs
// while an engine shuts down too).
Input* input_system() { return Engine::has_current() ? Engine::current().system<Input>() : nullptr; }

}  // namespace

void InputField::set_text(const std::string& text) {
    std::string t = limited(text, character_limit);
    // Compared after cutting, so typing into a full field raises no signal.
    if (t == text_) return;
    text_ = std::move(t);
    on_value_changed(text_);
}

bool InputField::focused() const {
    Input* input = input_system();
    return input && input->focused_field() == this;
}

void InputField::focus() {
    if (!is_active_and_enabled() || !is_interactable()) return;
    Input& input = Input::instance();
    InputField* previous = input.focused_field();
    if (previous == this) return;
    // The previous field's end-edit listeners run before this field takes the focus.
    if (previous) previous->end_edit();
    input.set_focus(this);
}

void InputField::end_edit() {
    if (!focused()) return;
    // The focus is dropped first, so a listener that calls end_edit() again returns at the check
    // above.
    input_system()->set_focus(nullptr);
    on_end_edit(text_);
}

void InputField::type_text(const std::string& utf8) {
    if (!focused() || !is_interactable()) return;
    std::string clean;
    for (const std::string& cp : code_points(utf8)) {
        unsigned char c = static_cast<unsigned char>(cp[0]);
        // Bytes of longer sequences are not tested, as only a one-byte code point can be an ASCII
        // control character.
        if (cp.size() == 1 && (c < 0x20 || c == 0x7F)) continue;
        clean += cp;
    }
    if (clean.empty()) return;
    set_text(text_ + clean);
}

void InputField::backspace() {
    if (!focused() || !is_interactable() || text_.empty()) return;
    auto cps = code_points(text_);
    cps.pop_back();
    std::string t;
    for (auto& cp : cps) t += cp;
    set_text(t);
}

// Releases the focus without raising on_end_edit.
void InputField::on_disable() {
    if (focused()) input_system()->set_focus(nullptr);
}

void InputField::bind(ClassBinder<InputField>& b) {
    b.inherit<Selectable>().field("text", &InputField::text_).field("characterLimit", &InputField::character_limit);
}

}  // namespace engine
