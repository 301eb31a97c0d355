#pragma once
// Turkish words are long: a text that does not fit its box shrinks until it does (never
// below a readable size) instead of running over its edges.
#include "engine/ui/text.h"

namespace vorn {

// Sets `text` and shrinks its font from `size` until the wrapped text fits its rectangle.
void setFittedText(engine::Text& label, std::string_view text, float size);
// Whether the label's text fits its rectangle as it stands (every word on a line, the lines
// in the height).
bool textFits(engine::Text& label);
// Fits every active text below `root` at its current size, for a dialog whose texts were
// just filled in.
void fitTexts(engine::GameObject& root);

}  // namespace vorn
