/*
 * Fills numbered placeholders such as "{0,6:F1}" in a pattern with formatted arguments.
 * formatComposite splits each placeholder into index, alignment and format, and FormatArg::format
 * turns the argument into text, either by a standard letter format or by a custom digit pattern.
 * Both of these number paths round through fixedMagnitude when they need fixed decimals, and the
 * sign is added afterwards. A malformed pattern, or a format that does not suit its argument,
 * makes the whole result nullopt rather than partial text.
 */
#include "state/composite_format.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace vorn {
namespace {

// Digits in the C locale whatever the process locale is; exponents in upper case with at
// least two digits, as printf writes them.
std::string digits(double value, std::chars_format format, int precision) {
    // A standard format asks for at most 99 decimals, so its longest text is 309 integer digits, a
    // point and 99 + 25 decimals: 434 characters.
    char buffer[512];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format, precision);
    std::string text(buffer, result.ptr);
    for (char& c : text) {
        if (c == 'e') c = 'E';
    }
    return text;
}

// Precision digits after a standard format letter: "F2" → 2; -1 when absent, nothing when
// what follows the letter is not a number.
std::optional<int> precisionOf(std::string_view spec) {
    if (spec.size() == 1) return -1;
    int value = 0;
    for (std::size_t i = 1; i < spec.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(spec[i]))) return std::nullopt;
        value = value * 10 + (spec[i] - '0');
        // Checked inside the loop, so a long run of digits cannot overflow the int.
        if (value > 99) return std::nullopt;
    }
    return value;
}

std::string groupThousands(std::string_view digits) {
    std::string out;
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Counts from the right: for "1234567" commas fall before indexes 1 and 4, giving
        // "1,234,567". The input must be bare digits, so callers cut off sign and decimals first.
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

// Fixed-point digits of |value| with halves rounded away from zero, as the invariant
// culture does ("2.25" with one decimal is "2.3"); `negative` tells whether a sign is due.
std::string fixedMagnitude(double value, int decimals, bool& negative) {
    // Enough extra digits that the first dropped one decides the rounding.
    std::string text = digits(std::fabs(value), std::chars_format::fixed, decimals + 25);
    const std::size_t point = text.find('.');
    // Index of the first dropped digit. For 2.25 with one decimal the point is at 1 and keep is 3,
    // where the '5' rounds "2.2" up to "2.3". The stored binary value counts: 2.675 lies just
    // below its decimal form, so two decimals give "2.67".
    const std::size_t keep = point + 1 + static_cast<std::size_t>(decimals);
    const bool up = text[keep] >= '5';
    text.resize(decimals == 0 ? point : keep);
    if (up) {
        // Carries the rounding leftwards past the point while digits are 9: 9.96 with one decimal
        // starts as "9.9" and becomes "0.0".
        std::size_t i = text.size();
        while (i > 0) {
            --i;
            if (text[i] == '.') continue;
            if (text[i] == '9') {
                text[i] = '0';
                continue;
            }
            ++text[i];
            break;
        }
        // A leading '0' here means the carry ran off the front, so "0.0" becomes "10.0". When the
        // first digit was merely raised, i is also 0, but that digit cannot be '0'.
        if (i == 0 && text[0] == '0') text.insert(text.begin(), '1');
    }
    // Judged after rounding, so -0.001 with two decimals is "0.00" without a sign.
    negative = value < 0 && text.find_first_not_of("0.") != std::string::npos;
    return text;
}

// Fixed text, grouped in thousands when asked: "-1234.5" → "-1,234.5".
std::string fixed(double value, int decimals, bool grouped) {
    bool negative = false;
    std::string text = fixedMagnitude(value, decimals, negative);
    if (grouped) {
        const std::size_t point = text.find('.');
        // With zero decimals there is no point, and the whole text is integer digits.
        const std::size_t intEnd = point == std::string::npos ? text.size() : point;
        text = groupThousands(std::string_view(text).substr(0, intEnd)) + text.substr(intEnd);
    }
    return negative ? "-" + text : text;
}

// The general format: no trailing zeros, "1.5E+08" past the precision.
std::string general(double value, int significant) {
    // Also catches negative zero, which would otherwise print as "-0".
    if (value == 0.0) return "0";
    return digits(value, std::chars_format::general, significant);
}

// Scientific with a three-digit exponent: "1.234568E+008".
std::string scientific(double value, int decimals, bool upper) {
    std::string text = digits(value, std::chars_format::scientific, decimals);
    // Relies on digits() having put the 'E' in upper case, and on a finite value, since "inf" has
    // no exponent. e + 2 skips the letter and the exponent's sign.
    const std::size_t e = text.find('E');
    std::string exponent = text.substr(e + 2);
    while (exponent.size() < 3) exponent.insert(exponent.begin(), '0');
    if (!upper) text[e] = 'e';
    return text.substr(0, e + 2) + exponent;
}

std::string withMinimumDigits(long long value, int digits) {
    // Negated as unsigned because the smallest long long has no positive counterpart. The sign is
    // not counted as a digit: -7 with three digits is "-007".
    const unsigned long long magnitude =
        value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    std::string text = std::to_string(magnitude);
    while (static_cast<int>(text.size()) < digits) text.insert(text.begin(), '0');
    return (value < 0 ? "-" : "") + text;
}

std::optional<std::string> standardFormat(char letter, int precision, double value, bool isInteger, long long integer,
                                          int generalDigits) {
    switch (std::toupper(static_cast<unsigned char>(letter))) {
        case 'F': return fixed(value, precision < 0 ? 2 : precision, false);
        case 'N': return fixed(value, precision < 0 ? 2 : precision, true);
        // Scaled before rounding: 0.256 with the default two decimals gives "25.60 %".
        case 'P': return fixed(value * 100.0, precision < 0 ? 2 : precision, true) + " %";
        case 'E': return scientific(value, precision < 0 ? 6 : precision, letter == 'E');
        case 'G':
            // A precision of 0 counts as absent. With a real precision an integer takes the
            // general route, so 1234 with "G3" is "1.23E+03".
            if (isInteger && precision <= 0) return std::to_string(integer);
            return general(value, precision <= 0 ? generalDigits : precision);
        case 'D':
            if (!isInteger) return std::nullopt;
            return withMinimumDigits(integer, precision < 0 ? 0 : precision);
        case 'X': {
            if (!isInteger) return std::nullopt;
            char buffer[32];
            // The cast shows a negative integer as its 64-bit two's complement, so -1 gives
            // sixteen F digits.
            const auto end = std::to_chars(buffer, buffer + sizeof buffer, static_cast<unsigned long long>(integer), 16).ptr;
            std::string text(buffer, end);
            if (letter == 'X') {
                for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            }
            while (static_cast<int>(text.size()) < precision) text.insert(text.begin(), '0');
            return text;
        }
        default: return std::nullopt;
    }
}

// A custom numeric pattern such as "00", "0.0#", "#,##0" or "0%", one section of it.
std::string customFormat(std::string_view pattern, double value, bool withSign) {
    std::string prefix, suffix;
    int minInt = 0, minFrac = 0, maxFrac = 0;
    bool grouping = false, inFraction = false, seenDigit = false, percent = false;
    bool intZeroSeen = false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        std::string literal;
        if (c == '0' || c == '#') {
            seenDigit = true;
            if (inFraction) {
                ++maxFrac;
                // A '0' also makes the decimals before it required: "0.0#" needs one and allows
                // two, "0.0#0" needs three.
                if (c == '0') minFrac = maxFrac;
            } else if (c == '0' || intZeroSeen) {
                // After the first '0' a '#' counts as required too, so "0#" asks for two integer
                // digits, while "#,##0" asks for one.
                intZeroSeen = true;
                ++minInt;
            }
            continue;
        }
        if (c == '.' && !inFraction) {
            inFraction = true;
            seenDigit = true;
            continue;
        }
        // One comma after the first digit sign and before the point groups the whole integer part;
        // elsewhere a comma is plain text.
        if (c == ',' && seenDigit && !inFraction) {
            grouping = true;
            continue;
        }
        if (c == '%') {
            percent = true;
            literal = "%";
        } else if (c == '\\' && i + 1 < pattern.size()) {
            literal = pattern[++i];
        } else if (c == '\'' || c == '"') {
            const std::size_t close = pattern.find(c, i + 1);
            // An unclosed quote takes the rest of the pattern as literal text.
            const std::size_t end = close == std::string_view::npos ? pattern.size() : close;
            literal = pattern.substr(i + 1, end - i - 1);
            i = end;
        } else {
            literal = c;
        }
        (seenDigit ? suffix : prefix) += literal;
    }
    if (percent) value *= 100.0;
    bool negativeRounded = false;
    std::string number = fixedMagnitude(value, maxFrac, negativeRounded);
    const std::size_t point = number.find('.');
    std::string intPart = number.substr(0, point);
    // Optional decimals lose their trailing zeros: under "0.0#" the value 1.5 is rounded to "1.50"
    // and then cut to "1.5".
    std::string fracPart = point == std::string::npos ? std::string() : number.substr(point + 1);
    while (static_cast<int>(fracPart.size()) > minFrac && fracPart.back() == '0') fracPart.pop_back();
    // Without a required integer digit the lone zero goes: "#.##" shows 0.5 as ".5" and 0 as an
    // empty text.
    if (intPart == "0" && minInt == 0) intPart.clear();
    while (static_cast<int>(intPart.size()) < minInt) intPart.insert(intPart.begin(), '0');
    // Grouping follows the zero padding so that the added zeros are grouped as well: "0,000" turns
    // 7 into "0007" and then "0,007".
    if (grouping) intPart = groupThousands(intPart);
    std::string out = prefix;
    if (withSign && negativeRounded) out += '-';
    out += intPart;
    if (!fracPart.empty()) out += "." + fracPart;
    return out + suffix;
}

// Splits at semicolons outside quotes and not escaped by a backslash. The result has at least one
// entry, possibly empty, and its views point into the pattern, which must outlive them.
std::vector<std::string_view> sections(std::string_view pattern) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    char quote = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '\\') {
            ++i;
        } else if (c == ';') {
            out.push_back(pattern.substr(start, i - start));
            start = i + 1;
        }
    }
    out.push_back(pattern.substr(start));
    return out;
}

std::string custom(std::string_view pattern, double value) {
    const auto parts = sections(pattern);
    // The negative section supplies its own marks, so no minus is added: "0.0;(0.0)" shows -2.5 as
    // "(2.5)". An empty section falls back to the first one.
    if (value < 0 && parts.size() > 1 && !parts[1].empty()) return customFormat(parts[1], value, false);
    if (value == 0 && parts.size() > 2 && !parts[2].empty()) return customFormat(parts[2], value, false);
    return customFormat(parts[0], value, true);
}

// A letter with anything but a number up to 99 after it is read as a custom pattern: "F100"
// formats 7 as "F107", with "F1" as literal text and "00" as digits.
bool isStandard(std::string_view spec) {
    return !spec.empty() && std::isalpha(static_cast<unsigned char>(spec[0])) && precisionOf(spec).has_value();
}

}  // namespace

std::optional<std::string> FormatArg::format(std::string_view spec) const {
    if (const auto* text = std::get_if<std::string>(&value_)) return *text;  // texts ignore formats
    const bool isInteger = std::holds_alternative<long long>(value_);
    const long long integer = isInteger ? std::get<long long>(value_) : 0;
    const double value = isInteger ? static_cast<double>(integer)
                         : std::holds_alternative<float>(value_) ? static_cast<double>(std::get<float>(value_))
                                                                 : std::get<double>(value_);
    // A float widened to double shows its conversion noise at 15 digits: 0.1f would read
    // 0.100000001490116, while 7 digits give 0.1.
    const int generalDigits = std::holds_alternative<float>(value_) ? 7 : 15;
    if (spec.empty()) {
        if (isInteger) return std::to_string(integer);
        if (std::isnan(value)) return "NaN";
        if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
        return general(value, generalDigits);
    }
    // Must precede the formatters, which search for digits, a point or an exponent that these
    // values do not have.
    if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
    if (isStandard(spec)) return standardFormat(spec[0], *precisionOf(spec), value, isInteger, integer, generalDigits);
    return custom(spec, value);
}

std::optional<std::string> formatComposite(std::string_view pattern, const std::vector<FormatArg>& args) {
    std::string out;
    out.reserve(pattern.size() + 16);
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        if (c == '}') {
            if (i + 1 < pattern.size() && pattern[i + 1] == '}') {
                out += '}';
                i += 2;
                continue;
            }
            // A closing brace outside a placeholder has to be doubled; a single one fails the
            // whole pattern.
            return std::nullopt;
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        // The first closing brace ends the placeholder, so a format cannot contain one, even in
        // quotes.
        const std::size_t close = pattern.find('}', i + 1);
        if (close == std::string_view::npos) return std::nullopt;
        std::string_view item = pattern.substr(i + 1, close - i - 1);
        i = close + 1;

        std::string_view spec;
        // The format is cut off before the comma is looked for, or the comma in "{0:#,##0}" would
        // be taken for an alignment.
        if (const std::size_t colon = item.find(':'); colon != std::string_view::npos) {
            spec = item.substr(colon + 1);
            item = item.substr(0, colon);
        }
        int alignment = 0;
        if (const std::size_t comma = item.find(','); comma != std::string_view::npos) {
            std::string_view align = item.substr(comma + 1);
            item = item.substr(0, comma);
            while (!align.empty() && align.front() == ' ') align.remove_prefix(1);
            while (!align.empty() && align.back() == ' ') align.remove_suffix(1);
            const bool left = !align.empty() && align.front() == '-';
            if (left) align.remove_prefix(1);
            // Four digits at most keep the alignment within 9999; a lone minus is refused.
            if (align.empty() || align.size() > 4) return std::nullopt;
            for (const char d : align) {
                if (!std::isdigit(static_cast<unsigned char>(d))) return std::nullopt;
                alignment = alignment * 10 + (d - '0');
            }
            if (left) alignment = -alignment;
        }
        while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
        // Trailing spaces are allowed and leading ones are not. Six digits at most keep the index
        // from overflowing, and "{}" fails here.
        if (item.empty() || item.size() > 6) return std::nullopt;
        std::size_t index = 0;
        for (const char d : item) {
            if (!std::isdigit(static_cast<unsigned char>(d))) return std::nullopt;
            index = index * 10 + static_cast<std::size_t>(d - '0');
        }
        if (index >= args.size()) return std::nullopt;
        auto text = args[index].format(spec);
        if (!text) return std::nullopt;
        // Alignment counts characters, not bytes.
        std::size_t length = 0;
        // UTF-8 continuation bytes have the top bits 10 and are skipped, so a two-byte letter
        // counts once.
        for (const char b : *text) length += (static_cast<unsigned char>(b) & 0xc0) != 0x80;
        const std::size_t width = static_cast<std::size_t>(std::abs(alignment));
        // Longer text is kept whole, and alignment 0 adds nothing. A positive width pads on the
        // left: "{0,6:F1}" with 2.25 gives three spaces and "2.3".
        if (length < width) {
            const std::string pad(width - length, ' ');
            *text = alignment > 0 ? pad + *text : *text + pad;
        }
        out += *text;
    }
    return out;
}

}  // namespace vorn
