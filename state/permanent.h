#pragma once
// The profile that outlives a game: gold, items owned for good, unlocked leaders, elections
// played per party and the gift offers taken.
#include <string_view>

#include "base/json_node.h"

namespace vorn {

class Permanent {
public:
    static JsonNode json();
    static void setJson(const JsonNode& profile);
    static void clearAll();
    // True when the stored profile could not be read. Its text is kept aside, the player is
    // told, and the stand-in in memory is never saved or sent until a sound profile (the
    // cloud's or the backend's copy) replaces it, so the stored gold is not reset.
    static bool broken();

    // Writes the profile and the active game to the secure store and the cloud variables.
    static void saveActiveGameToSlot();

    static void addOwned(const JsonNode& item, bool save);
    static void addOwned(std::string_view var, bool save);
    static bool isOwned(const JsonNode& item);
    static void addUnlock(std::string_view var, bool save);
    static void addElection(std::string_view partyTag);
    static bool hasOffer(std::string_view tag);
    static void addOffer(std::string_view tag, bool save);
};

}  // namespace vorn
