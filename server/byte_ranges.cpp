/*
 * Turns a Range header into inclusive first and last offsets. The text is trimmed, checked for its
 * unit and split at the first dash, and anything malformed falls back to the whole file. Only a
 * well-formed range is then compared with the size.
 */
#include "server/byte_ranges.h"

#include <charconv>
#include <optional>

namespace vorn::server {

namespace {

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// from_chars accepts no sign or leading space here, and the end check refuses leftovers, so "12x"
// and overflowing numbers give nothing.
std::optional<std::uint64_t> number(std::string_view digits) {
    if (digits.empty()) return std::nullopt;
    std::uint64_t value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

}  // namespace

ByteRange parseByteRange(std::string_view header, std::uint64_t size) {
    const ByteRange whole;
    header = trimmed(header);
    constexpr std::string_view kUnit = "bytes=";
    if (header.substr(0, kUnit.size()) != kUnit) return whole;
    std::string_view wanted = trimmed(header.substr(kUnit.size()));
    if (wanted.find(',') != std::string_view::npos) return whole;
    std::size_t dash = wanted.find('-');
    if (dash == std::string_view::npos) return whole;
    std::string_view from = trimmed(wanted.substr(0, dash));
    std::string_view to = trimmed(wanted.substr(dash + 1));

    ByteRange range;
    range.kind = ByteRange::Kind::Part;
    if (from.empty()) {
        // "-N": the last N bytes.
        auto suffix = number(to);
        if (!suffix) return whole;
        // Size 0 must leave here, or size - 1 below would wrap. With size 1000, "-200" gives 800
        // to 999 and "-5000" gives 0 to 999.
        if (*suffix == 0 || size == 0) return {ByteRange::Kind::Unsatisfiable, 0, 0};
        range.first = *suffix >= size ? 0 : size - *suffix;
        range.last = size - 1;
        return range;
    }
    auto first = number(from);
    if (!first) return whole;
    std::optional<std::uint64_t> last;
    if (!to.empty()) {
        last = number(to);
        if (!last || *last < *first) return whole;
    }
    // This also catches size 0 before the subtraction. With size 1000, "900-5000" becomes 900 to
    // 999.
    if (*first >= size) return {ByteRange::Kind::Unsatisfiable, 0, 0};
    range.first = *first;
    range.last = last && *last < size ? *last : size - 1;
    return range;
}

}  // namespace vorn::server
