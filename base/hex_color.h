#pragma once
#include <string_view>

#include "engine/core/color.h"

namespace vorn {

// Opaque colour from the first six characters read as hexadecimal red, green and blue bytes
// (more characters are ignored). A leading "#" is skipped with a warning; a text too short or
// not hexadecimal gives opaque white with a warning.
engine::Color32 hexColor32(std::string_view hex);
engine::Color color(std::string_view hex);

}  // namespace vorn
