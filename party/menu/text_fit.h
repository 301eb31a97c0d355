#pragma once
// Long names (a leader of 30 letters, a party title) in boxes sized for ordinary ones: the
// font steps down from its design size until the wrapped text is no taller than its box and
// no word is wider.
#include "engine/core/vector.h"
#include "engine/ui/text.h"

namespace vorn {

class TextFit {
public:
    static void shrinkToFit(engine::Text& text, engine::Vector2 box, float designSize, float minSize);
};

}  // namespace vorn
