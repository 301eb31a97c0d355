#pragma once
// Operations the game writes as calls on a text.
#include <string>
#include <string_view>

#include "engine/core/color.h"

namespace vorn {

// Opaque colour from the first six characters read as hexadecimal red, green and blue
// bytes; a byte that is missing or not hexadecimal reads as 0.
engine::Color color(std::string_view hex);

}  // namespace vorn
