#pragma once
// Any component that shows a text on screen. The UI's text and the renderer's world text
// implement it; the language module uses it to translate every text of a tree without
// knowing either.
//
// Component is a virtual base here, so a component that is something else as well can
// implement it: `class Text : public Graphic, public TextComponent` works when Graphic
// also derives `public virtual Component`; both then share one component.
#include <string>
#include <string_view>

#include "engine/core/component.h"

namespace engine {

class TextComponent : public virtual Component {
public:
    virtual const std::string& text() const = 0;
    virtual void setText(std::string_view text) = 0;
};

}  // namespace engine
