/*
 * Decodes a text alignment from its scene name or index and binds the text fields.
 */
#include "engine/ui/text.h"

#include <array>
#include <stdexcept>

namespace engine {

namespace {
// In the order of TextAlignment, since decode casts a position here straight to the enum:
// "MiddleCenter" is entry 4.
constexpr std::array<const char*, 9> alignment_names{"UpperLeft",  "UpperCenter", "UpperRight",
                                                     "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                     "LowerLeft",  "LowerCenter", "LowerRight"};
}

void FieldCodec<TextAlignment>::decode(TextAlignment& f, const nlohmann::json& j, FieldContext&) {
    if (j.is_string()) {
        for (size_t i = 0; i < alignment_names.size(); ++i)
            if (j.get<std::string>() == alignment_names[i]) {
                f = static_cast<TextAlignment>(i);
                return;
            }
        throw std::runtime_error("unknown text alignment \"" + j.get<std::string>() + "\"");
    }
    int v = decode_integer<int>(j);
    // Checked before the cast, so f keeps its old value on failure: 8 is LowerRight, 9 throws.
    if (v < 0 || v >= int(alignment_names.size())) throw std::runtime_error("text alignment out of range");
    f = static_cast<TextAlignment>(v);
}

void Text::bind(ClassBinder<Text>& b) {
    // Takes in the fields bound by Graphic.
    b.inherit<Graphic>()
        .field("text", &Text::text)
        .field("fontSize", &Text::font_size)
        .field("alignment", &Text::alignment);
}

}  // namespace engine
