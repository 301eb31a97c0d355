#pragma once
// Operations the game writes as calls on a text.
#include <string>
#include <string_view>
#include <vector>

#include "core/encryption.h"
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

// Opaque colour from the first six characters read as hexadecimal red, green and blue bytes
// (more characters are ignored). A leading "#" is skipped with a warning; a text too short or
// not hexadecimal gives opaque white with a warning.
engine::Color32 hexColor32(std::string_view hex);
engine::Color color(std::string_view hex);

}  // namespace vorn
