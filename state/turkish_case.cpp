/*
 * Converts UTF-8 text one code point at a time: decode, map to the other case, encode again. The
 * mappings test the Turkish i letters first, then ranges of Latin, Greek and Cyrillic, and return
 * other code points unchanged. One code point always maps to one, so "ß" stays "ß" in upper case.
 */
#include "state/turkish_case.h"

#include <cstdint>

namespace vorn {
namespace {

// One code point and its byte length; length 0 for a byte that does not start valid UTF-8.
struct Decoded {
    char32_t cp;
    std::size_t length;
};

// The lead byte gives the length and top bits, and each following byte adds six more. For c4 b1,
// c4 leaves 4, and 4 × 64 + 0x31 is 0x131, the dotless ı.
Decoded decode(std::string_view s, std::size_t at) {
    const auto c = static_cast<unsigned char>(s[at]);
    if (c < 0x80) return {c, 1};
    std::size_t length;
    char32_t cp;
    if (c >= 0xc2 && c <= 0xdf) { length = 2; cp = c & 0x1f; }
    else if (c >= 0xe0 && c <= 0xef) { length = 3; cp = c & 0x0f; }
    else if (c >= 0xf0 && c <= 0xf4) { length = 4; cp = c & 0x07; }
    else return {0, 0};
    // A sequence cut off by the end of the text is refused before the loop could read past it.
    if (at + length > s.size()) return {0, 0};
    for (std::size_t i = 1; i < length; ++i) {
        const auto b = static_cast<unsigned char>(s[at + i]);
        if ((b & 0xc0) != 0x80) return {0, 0};
        cp = (cp << 6) | (b & 0x3f);
    }
    return {cp, length};
}

void encode(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        // 0x130 becomes c4 b0: 0x130 >> 6 is 4, and its low six bits are 0x30.
        out += static_cast<char>(0xc0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xe0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    }
}

// Latin Extended-A pairs an upper letter with the next code point, starting even in
// 0100–0137 and 014A–0177, odd in 0139–0148 and 0179–017E.
bool isExtendedAUpper(char32_t cp) {
    // Ğ is 0x11e, even and so upper, with ğ at 0x11f.
    if ((cp >= 0x100 && cp <= 0x137) || (cp >= 0x14a && cp <= 0x177)) return cp % 2 == 0;
    if ((cp >= 0x139 && cp <= 0x148) || (cp >= 0x179 && cp <= 0x17e)) return cp % 2 == 1;
    return false;
}
bool isExtendedALower(char32_t cp) {
    if ((cp >= 0x101 && cp <= 0x137) || (cp >= 0x14b && cp <= 0x177)) return cp % 2 == 1;
    if ((cp >= 0x13a && cp <= 0x148) || (cp >= 0x17a && cp <= 0x17e)) return cp % 2 == 0;
    return false;
}

char32_t lower(char32_t cp) {
    // Has to come before the A–Z range, which would turn "I" into a dotted "i".
    if (cp == U'I') return 0x131;  // dotless ı
    if (cp == 0x130) return U'i';  // İ
    if (cp >= U'A' && cp <= U'Z') return cp + 32;
    // 0xd7 is the multiplication sign; adding 32 would make it the division sign.
    if ((cp >= 0xc0 && cp <= 0xde) && cp != 0xd7) return cp + 32;
    if (cp == 0x178) return 0xff;
    if (isExtendedAUpper(cp)) return cp + 1;
    // 0x3a2 is unassigned, and adding 32 would give the final sigma.
    if (cp >= 0x391 && cp <= 0x3a9 && cp != 0x3a2) return cp + 32;
    if (cp >= 0x410 && cp <= 0x42f) return cp + 32;
    if (cp >= 0x400 && cp <= 0x40f) return cp + 80;
    return cp;
}

char32_t upper(char32_t cp) {
    if (cp == U'i') return 0x130;  // İ
    if (cp == 0x131) return U'I';  // ı
    if (cp >= U'a' && cp <= U'z') return cp - 32;
    if ((cp >= 0xe0 && cp <= 0xfe) && cp != 0xf7) return cp - 32;
    if (cp == 0xff) return 0x178;
    if (isExtendedALower(cp)) return cp - 1;
    if (cp >= 0x3b1 && cp <= 0x3c9 && cp != 0x3c2) return cp - 32;
    // Both small sigmas share one capital, so a final sigma raised and lowered again comes back as
    // the ordinary one.
    if (cp == 0x3c2) return 0x3a3;  // final sigma
    if (cp >= 0x430 && cp <= 0x44f) return cp - 32;
    if (cp >= 0x450 && cp <= 0x45f) return cp - 80;
    return cp;
}

template <class Map>
std::string convert(std::string_view text, Map map) {
    std::string out;
    // "i" and "I" grow from one byte to two when converted; the four spare bytes are headroom, and
    // the string grows further if needed.
    out.reserve(text.size() + 4);
    std::size_t i = 0;
    while (i < text.size()) {
        const Decoded d = decode(text, i);
        if (d.length == 0) {
            out += text[i];  // not UTF-8: kept as it is
            // Only one byte is skipped, so a letter after a stray byte still converts: c3 followed
            // by "A" lowers to c3 followed by "a".
            ++i;
            continue;
        }
        encode(out, map(d.cp));
        i += d.length;
    }
    return out;
}

}  // namespace

std::string toLowerTR(std::string_view text) { return convert(text, lower); }
std::string toUpperTR(std::string_view text) { return convert(text, upper); }

}  // namespace vorn
