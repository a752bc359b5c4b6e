#pragma once
#include <string>

#include "engine/ui/graphic.h"

namespace engine {

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// Scene form: the index or the name ("MiddleCenter").
template <>
struct FieldCodec<TextAlignment> {
    static std::string type_name() { return "TextAnchor"; }
    static void decode(TextAlignment& f, const nlohmann::json& j, FieldContext& ctx);
};

// Plain text in the node's rect. Markup such as "<color=...>" is not parsed:
// it is shown as it stands.
class Text : public Graphic {
public:
    std::string text;
    int font_size = 14;
    TextAlignment alignment = TextAlignment::UpperLeft;

    Text() { color = {0.196f, 0.196f, 0.196f, 1}; }

    void set_text(std::string t) { text = std::move(t); }

    // Scene fields: "color", "raycastTarget", "text", "fontSize",
    // "alignment" (the enum's index or its name, e.g. "MiddleCenter").
    static void bind(ClassBinder<Text>& b);
};

}  // namespace engine
