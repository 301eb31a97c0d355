#pragma once
// A fresh game of one of the content's real parties, led by that party's first real leader,
// saved into the lowest free slot and made the active game: what the new-game road of the
// main menu ends with, for direct scene loads and tests that start on a screen.
#include <optional>
#include <string>
#include <string_view>

namespace vorn {

class NewGame {
public:
    // The tag of the content party `tag` names, or the content's first party when `tag` is
    // empty; none when the content has no such party.
    static std::optional<std::string> partyFor(std::string_view tag);
    // Starts the game for `party` (a tag `partyFor` accepted) and saves it everywhere;
    // the slot it took, or none when every slot is taken (nothing is changed then).
    static std::optional<int> start(const std::string& party);
};

}  // namespace vorn
