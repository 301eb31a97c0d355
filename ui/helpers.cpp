#include "ui/helpers.h"

#include "engine/core/log.h"
#include "engine/render/utf8.h"

namespace vorn {
namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

Color32 Helpers::HexToColor(std::string_view hex) {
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
        const int hi = hexDigit(hex[i * 2]), lo = hexDigit(hex[i * 2 + 1]);
        if (hi < 0 || lo < 0) {
            engine::Log::warning("HexToColor: \"" + original + "\" is not hexadecimal; using white");
            return {};
        }
        bytes[i] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    return {bytes[0], bytes[1], bytes[2], 255};
}

std::string Helpers::ColorToHex(Color32 color) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (std::uint8_t byte : {color.r, color.g, color.b}) {
        out.push_back(kDigits[byte >> 4]);
        out.push_back(kDigits[byte & 0xF]);
    }
    return out;
}

bool Helpers::MatchWildcardString(std::string_view pattern, std::string_view input) {
    const std::u32string p = engine::decodeUtf8(pattern), s = engine::decodeUtf8(input);
    size_t pi = 0, si = 0;
    size_t star = std::u32string::npos, resume = 0;
    while (si < s.size()) {
        if (pi < p.size() && (p[pi] == U'?' || (p[pi] != U'*' && p[pi] == s[si]))) {
            ++pi;
            ++si;
        } else if (pi < p.size() && p[pi] == U'*') {
            star = pi++;
            resume = si;
        } else if (star != std::u32string::npos) {
            // Let the last star swallow one more character and try again.
            pi = star + 1;
            si = ++resume;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == U'*') ++pi;
    return pi == p.size();
}

}  // namespace vorn
