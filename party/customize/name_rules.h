#pragma once
// The rules a custom leader's and party's names must pass, run in order, stopping at the
// first failure. Lengths count letters (code points), not bytes; comparisons and blocked
// patterns go through the Turkish lower case, so "İ"/"i" and "I"/"ı" cannot slip past.
#include <optional>
#include <string>
#include <string_view>

#include "base/json_node.h"

namespace vorn {

class NameRules {
public:
    // The language key of the first broken rule, none when the name is accepted. `content`
    // is the content document ("leaders", "parties", "blocked").
    static std::optional<std::string> checkLeaderName(std::string_view name, const JsonNode& content);
    static std::optional<std::string> checkPartyName(std::string_view name, std::string_view shortName,
                                                     const JsonNode& content);

    // Letters in the text.
    static int letterCount(std::string_view text);
    // Blanks at either end removed.
    static std::string trimmed(std::string_view text);
    // True when the Turkish lower case of `text` matches a pattern of the list.
    static bool isBlocked(std::string_view text, const JsonNode& patterns);
};

}  // namespace vorn
