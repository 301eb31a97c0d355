/*
 * Turns one leaderboard entry into ready-to-show texts and an icon path. The party's "custom" flag
 * decides whether colours and icon come from the slots the player chose or the icon from the
 * content's party table.
 */
#include "state/leaderboard_line.h"

#include <cmath>
#include <cstdio>

#include "state/contents_data.h"

namespace vorn {

LeaderboardLine LeaderboardLine::from(const JsonNode& entry, int rank) {
    LeaderboardLine line;
    line.rankText = std::to_string(rank) + ".";
    line.nameText = entry["username"].str();
    const JsonNode party = entry["party_data"];
    line.partyText = party["partyLong"].str();
    char ratio[32];
    // The percent sign goes in front: 12.5 shows as "%12.50".
    std::snprintf(ratio, sizeof ratio, "%%%.2f", static_cast<double>(entry["votes_ratio"].n()));
    line.ratioText = ratio;
    // Rounded to a whole number, halves to the even neighbour by default, so 2.5 shows as "2".
    line.scoreText = std::to_string(static_cast<long long>(std::nearbyint(entry["score"].n())));
    line.custom = party["custom"].b();
    const JsonNode content = ContentsData::json();
    if (line.custom) {
        const JsonNode slots = party["slots"];
        // The slots hold positions in the content's lists, so reordering those lists would change
        // existing emblems.
        const JsonNode colors = content["custom-party-colors"];
        line.outerColor = colors[slots["colorBgr"].i()].color();
        line.innerColor = colors[slots["colorLogo"].i()].color();
        line.picture = "custom-party-icons/" + content["custom-party-icons"][slots["logo"].i()].str();
    } else {
        line.picture = "party-icons/" + content["parties"][party["party"].str()]["icon"].str();
    }
    return line;
}

}  // namespace vorn
