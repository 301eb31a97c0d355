#pragma once
// One line of the leaderboard as shown: rank, name, party, share, score and the party icon,
// a content party's picture or a self-made party's coloured emblem.
#include <string>

#include "base/json_node.h"
#include "engine/core/color.h"

namespace vorn {

struct LeaderboardLine {
    std::string rankText;
    std::string nameText;
    std::string partyText;
    std::string ratioText;
    std::string scoreText;
    bool custom = false;
    engine::Color outerColor = engine::Color::white();  // self-made parties only
    engine::Color innerColor = engine::Color::white();
    std::string picture;  // resource path of the inner icon

    static LeaderboardLine from(const JsonNode& entry, int rank);
};

}  // namespace vorn
