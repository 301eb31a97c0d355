#pragma once
// Turkish words are long: a text that does not fit its box shrinks until it does (never
// below a readable size) instead of running over its edges.
#include "engine/ui/text.h"

namespace vorn {

// Sets `text` and shrinks its font from `size` until the wrapped text fits its rectangle.
void setFittedText(engine::Text& label, std::string_view text, float size);

}  // namespace vorn
