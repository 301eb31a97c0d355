/*
 * Checks the names proposed for a custom leader or party and answers with a language key when one
 * is refused. Both checks trim first, then test the length, then clashes with names in the
 * content, and last the blocked patterns, so a name that breaks two rules reports the earlier one.
 * Nothing is stored between calls; the caller passes the content document in.
 */
#include "party/customize/name_rules.h"

#include "engine/render/utf8.h"
#include "state/turkish_case.h"
#include "ui/helpers.h"

namespace vorn {

namespace {

constexpr int kLeaderMin = 3;
constexpr int kLeaderMax = 30;
constexpr int kPartyMin = 3;
constexpr int kPartyMax = 30;
constexpr int kShortMin = 2;
constexpr int kShortMax = 10;

// Both bounds are included. "Şık" is 5 bytes but 3 letters, so it just meets a minimum of 3.
bool within(std::string_view text, int min, int max) {
    const int letters = NameRules::letterCount(text);
    return letters >= min && letters <= max;
}

// An empty name in the content matches nothing, so an entry without one cannot block a player's
// name.
bool sameName(std::string_view a, std::string_view b) {
    return !b.empty() && toLowerTR(NameRules::trimmed(a)) == toLowerTR(NameRules::trimmed(b));
}

}  // namespace

int NameRules::letterCount(std::string_view text) { return static_cast<int>(engine::decodeUtf8(text).size()); }

std::string NameRules::trimmed(std::string_view text) {
    constexpr std::string_view blanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(blanks);
    // Text made only of blanks comes back empty, and so fails the minimum length in both checks.
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(blanks);
    return std::string(text.substr(first, last - first + 1));
}

bool NameRules::isBlocked(std::string_view text, const JsonNode& patterns) {
    const std::string lower = toLowerTR(trimmed(text));
    for (const JsonNode& pattern : patterns) {
        if (Helpers::MatchWildcardString(toLowerTR(pattern.str()), lower)) return true;
    }
    return false;
}

std::optional<std::string> NameRules::checkLeaderName(std::string_view name, const JsonNode& content) {
    const std::string clean = trimmed(name);
    if (!within(clean, kLeaderMin, kLeaderMax)) return "LEADER_NAME_CHAR_LIMIT";
    for (const JsonNode& leader : content["leaders"]) {
        if (sameName(clean, leader["name"].str())) return "LEADER_NAME_ALREADY_EXIST_WARNING";
    }
    if (isBlocked(clean, content["blocked"]["leader"])) return "BLOCKED_LEADER_NAME_WARNING";
    return std::nullopt;
}

std::optional<std::string> NameRules::checkPartyName(std::string_view name, std::string_view shortName,
                                                     const JsonNode& content) {
    const std::string cleanName = trimmed(name);
    const std::string cleanShort = trimmed(shortName);
    if (!within(cleanName, kPartyMin, kPartyMax)) return "PARTY_NAME_CHAR_LIMIT";
    if (!within(cleanShort, kShortMin, kShortMax)) return "PARTY_SHORT_NAME_CHAR_LIMIT";
    for (const JsonNode& party : content["parties"]) {
        // One match is enough: the long name is held against "title" and the short one against
        // "name", not crosswise.
        if (sameName(cleanName, party["title"].str()) || sameName(cleanShort, party["name"].str())) {
            return "PARTY_NAME_ALREADY_EXIST_WARNING";
        }
    }
    const JsonNode blocked = content["blocked"]["party"];
    if (isBlocked(cleanShort, blocked) || isBlocked(cleanName, blocked)) return "BLOCKED_PARTY_NAME_WARNING";
    return std::nullopt;
}

}  // namespace vorn
