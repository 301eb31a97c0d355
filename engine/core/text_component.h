#pragma once
// Any component that shows a text on screen. The UI's text implements it; the language
// module uses it to translate every text of a tree without knowing the UI.
#include <string>
#include <string_view>

#include "engine/core/component.h"

namespace engine {

class TextComponent : public Component {
public:
    virtual const std::string& text() const = 0;
    virtual void setText(std::string_view text) = 0;
};

}  // namespace engine
