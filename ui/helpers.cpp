/*
 * Converts colours to and from hex text and matches wildcards. Matching decodes both texts to code
 * points first, so "?" takes one whole accented letter rather than one of its bytes.
 */
#include "ui/helpers.h"

#include "engine/core/log.h"
#include "engine/render/utf8.h"
#include "state/text_extensions.h"

namespace vorn {

Color32 Helpers::HexToColor(std::string_view hex) { return hexColor32(hex); }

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
            // For "*ab" against "aab", the star first takes nothing and "b" fails on the second
            // "a"; `resume` becomes 1, the star takes one "a", and "ab" matches the rest. Only the
            // last star needs retrying.
            si = ++resume;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == U'*') ++pi;
    return pi == p.size();
}

}  // namespace vorn
