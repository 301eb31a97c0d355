/*
 * Turns a hexadecimal text into an opaque colour, falling back to white with a warning when the
 * text cannot be read.
 */
#include "base/hex_color.h"

#include <cstdint>
#include <string>

#include "engine/core/log.h"

namespace vorn {
namespace {

// The result -1 marks a character that is no hex digit, so the caller can reject the pair before
// combining it.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

engine::Color32 hexColor32(std::string_view hex) {
    const std::string original(hex);
    if (!hex.empty() && hex.front() == '#') {
        engine::Log::warning("HexToColor: skipping the # of \"" + original + "\"");
        hex.remove_prefix(1);
    }
    if (hex.size() < 6) {
        engine::Log::warning("HexToColor: \"" + original + "\" is shorter than six hex digits; using white");
        return {};
    }
    std::uint8_t bytes[3];
    for (int i = 0; i < 3; ++i) {
        const int high = hexDigit(hex[i * 2]), low = hexDigit(hex[i * 2 + 1]);
        if (high < 0 || low < 0) {
            engine::Log::warning("HexToColor: \"" + original + "\" is not hexadecimal; using white");
            return {};
        }
        // The first digit counts sixteens: "FF8000" gives 15 * 16 + 15 = 255, then 8 * 16 + 0 =
        // 128, then 0.
        bytes[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return {bytes[0], bytes[1], bytes[2], 255};
}

engine::Color color(std::string_view hex) { return hexColor32(hex).toColor(); }

}  // namespace vorn
