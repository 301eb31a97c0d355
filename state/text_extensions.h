#pragma once
// Operations the game writes as calls on a text.
#include <string>
#include <string_view>
#include <vector>

#include "base/encryption.h"
#include "base/hex_color.h"
#include "engine/core/color.h"
#include "state/composite_format.h"
#include "state/turkish_case.h"

namespace engine {
class TextComponent;
}

namespace vorn {

// `Lang.text` of the text as key, always formatted (with no arguments an empty list).
std::string lang(std::string_view key, const std::vector<FormatArg>& args = {});

// Names the text's object after the key and shows the key's translation.
void langTag(engine::TextComponent& text, std::string_view key);

}  // namespace vorn
