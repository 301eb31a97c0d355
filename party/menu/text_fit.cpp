/*
 * Lowers a text's font size step by step until it fits its box or the minimum is reached.
 */
#include "party/menu/text_fit.h"

#include <sstream>
#include <string>

namespace vorn {

namespace {

// The half unit of slack keeps tiny measuring differences from costing a font step.
bool fits(const engine::Text& text, engine::Vector2 box) {
    if (text.preferredHeight(box.x) > box.y + 0.5f) return false;
    std::istringstream words(text.text());
    for (std::string word; words >> word;) {
        engine::Text probe(word, text.fontSize);
        probe.font = text.font;
        if (probe.preferredWidth() > box.x + 0.5f) return false;
    }
    return true;
}

}  // namespace

// Starts from `designSize` on each call, so repeated calls do not keep shrinking. From 40 with a
// minimum of 31 it stops at 32, even if the text still does not fit.
void TextFit::shrinkToFit(engine::Text& text, engine::Vector2 box, float designSize, float minSize) {
    static constexpr float kStep = 2.0f;
    text.fontSize = designSize;
    while (text.fontSize - kStep >= minSize && !fits(text, box)) text.fontSize -= kStep;
}

}  // namespace vorn
