/*
 * Compares two names one UTF-8 character at a time after upper-casing both. Each character is
 * ranked by its index in a single letter table, and the first pair with different ranks decides.
 */
#include "election/turkish_order.h"

#include <string>
#include <vector>

#include "state/turkish_case.h"

namespace vorn {

namespace {

// Upper-case letters of the alphabet in order, as UTF-8.
const std::vector<std::string>& alphabet() {
    static const std::vector<std::string> letters{"A", "B", "C", "Ç", "D", "E", "F", "G", "Ğ", "H",
                                                  "I", "İ", "J", "K", "L", "M", "N", "O", "Ö", "P",
                                                  "Q", "R", "S", "Ş", "T", "U", "Ü", "V", "W", "X", "Y", "Z"};
    return letters;
}

// One UTF-8 character from `at`.
std::string_view nextChar(std::string_view text, std::size_t at) {
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    // The lead byte gives the length: Ç starts with 0xC3, and 0xC3 >> 5 is 6, so it takes 2 bytes.
    // `at` must be below the text's size; the result then has at least one byte, which keeps the
    // loop in less() moving.
    std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : 4;
    if (at + length > text.size()) length = text.size() - at;
    return text.substr(at, length);
}

// Letters rank by the alphabet; anything else after every letter, by its bytes.
struct Rank {
    int letter;
    std::string_view bytes;
    bool operator<(const Rank& other) const {
        if (letter != other.letter) return letter < other.letter;
        return bytes < other.bytes;
    }
};

Rank rank(std::string_view character) {
    const auto& letters = alphabet();
    for (std::size_t k = 0; k < letters.size(); ++k) {
        if (letters[k] == character) return {static_cast<int>(k), {}};
    }
    // The table has 32 letters, so a digit ranks 32 and "AB" sorts before "A1".
    return {static_cast<int>(letters.size()), character};
}

}  // namespace

bool TurkishOrder::less(std::string_view a, std::string_view b) {
    const std::string left = toUpperTR(a);
    const std::string right = toUpperTR(b);
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < left.size() && j < right.size()) {
        const std::string_view x = nextChar(left, i);
        const std::string_view y = nextChar(right, j);
        const Rank rx = rank(x);
        const Rank ry = rank(y);
        if (rx < ry) return true;
        if (ry < rx) return false;
        i += x.size();
        j += y.size();
    }
    // A name that is the beginning of the other comes first. Equal names give false, as std::sort
    // needs.
    return i >= left.size() && j < right.size();
}

}  // namespace vorn
