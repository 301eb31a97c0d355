#include "state/text_extensions.h"

#include <cstdint>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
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

}  // namespace

std::string lang(std::string_view key, const std::vector<FormatArg>& args) { return Lang::text(key, args); }

void langTag(engine::TextComponent& text, std::string_view key) {
    text.gameObject().setName(std::string(key));
    text.setText(Lang::text(key, {}));
}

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
        bytes[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return {bytes[0], bytes[1], bytes[2], 255};
}

engine::Color color(std::string_view hex) { return hexColor32(hex).toColor(); }

}  // namespace vorn
