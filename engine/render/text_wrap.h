#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// How wide a piece of text is drawn, in pixels.
using TextMeasure = std::function<float(std::string_view)>;

struct WrappedText {
    std::vector<std::string> lines;
    // Every line fits the width; false when a single word is wider.
    bool fits = true;
};

// Breaks `text` into lines no wider than `width`: at its own line breaks, at
// spaces and between the characters of Chinese or Japanese text, never inside
// a run of Latin letters, digits and signs (such a word wider than the
// width stands alone on its line). Closing punctuation stays with the
// character before it, opening punctuation with the one after it.
WrappedText wrap_text(std::string_view text, float width, const TextMeasure& measure);

// The lines joined by line breaks.
std::string joined_lines(const std::vector<std::string>& lines);

}  // namespace engine
