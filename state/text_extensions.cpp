#include "state/text_extensions.h"

#include <cstdint>

#include "engine/core/game_object.h"
#include "engine/core/text_component.h"
#include "state/lang.h"

namespace vorn {
namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::uint8_t hexByte(std::string_view hex, std::size_t at) {
    if (hex.size() < at + 2) return 0;
    const int high = hexDigit(hex[at]);
    const int low = hexDigit(hex[at + 1]);
    return (high < 0 || low < 0) ? 0 : static_cast<std::uint8_t>(high * 16 + low);
}

}  // namespace

std::string lang(std::string_view key, const std::vector<FormatArg>& args) { return Lang::text(key, args); }

void langTag(engine::TextComponent& text, std::string_view key) {
    text.gameObject().setName(std::string(key));
    text.setText(Lang::text(key, {}));
}

engine::Color color(std::string_view hex) {
    return engine::Color::fromBytes(hexByte(hex, 0), hexByte(hex, 2), hexByte(hex, 4), 255);
}

}  // namespace vorn
