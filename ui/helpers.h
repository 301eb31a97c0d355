#pragma once
// Colour hex texts and wildcard matching.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/color.h"

namespace vorn {

using Color32 = engine::Color32;

class Helpers {
public:
    // Opaque colour from six hex digits "RRGGBB" (more characters are ignored). A leading "#"
    // is skipped with a warning; a text too short or not hex gives opaque white with a warning.
    static Color32 HexToColor(std::string_view hex);
    // Six upper-case hex digits, red, green, blue; alpha dropped.
    static std::string ColorToHex(Color32 color);
    // The whole input matches: "?" one character (code point), "*" any run, anything else
    // itself, case-sensitive.
    static bool MatchWildcardString(std::string_view pattern, std::string_view input);
};

}  // namespace vorn
