/*
 * Reads a level from the content, picks the keeper's dive for a ball direction and computes the
 * goal percentage, keeping no state between calls.
 */
#include "minigames/penalty/penalty_rules.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "state/contents_data.h"

namespace vorn {

PenaltyLevel PenaltyLevel::fromContent(int index) {
    const JsonNode levels = ContentsData::penalty()["levels"];
    if (levels.count() == 0) {
        engine::Log::warning("Penalty: the content has no penalty level; playing the default one");
        return {};
    }
    // With three levels, index 7 takes level 2 and index -1 takes level 0. The empty case must
    // return earlier, or the upper bound here would be -1.
    return fromJson(levels[std::clamp(index, 0, levels.count() - 1)]);
}

PenaltyLevel PenaltyLevel::fromJson(const JsonNode& level) {
    PenaltyLevel out;
    out.direction = level["direction"].n();
    out.keeperRatio = level["keeperRatio"].n();
    // A series of no kicks has no share; the content check refuses it, play takes one kick.
    if (level.HasField("kicks")) out.kicks = std::max(1, level["kicks"].i());
    return out;
}

KeeperMove PenaltyRules::matchingMove(float v) {
    // The bands run outwards from the middle: 0.02 jumps up, 0.1 is a RightJump and 0.15 already a
    // RightFly, mirrored for negative values.
    if (std::abs(v) < 0.05f) return KeeperMove::UpJump;
    if (v >= 0.15f) return KeeperMove::RightFly;
    if (v > 0) return KeeperMove::RightJump;
    if (v <= -0.15f) return KeeperMove::LeftFly;
    return KeeperMove::LeftJump;
}

const char* PenaltyRules::trigger(KeeperMove move) {
    switch (move) {
        case KeeperMove::UpJump: return "upJump";
        case KeeperMove::LeftJump: return "leftJump";
        case KeeperMove::LeftFly: return "leftFly";
        case KeeperMove::RightJump: return "rightJump";
        case KeeperMove::RightFly: return "rightFly";
    }
    return "upJump";
}

float PenaltyRules::share(int goals, int kicks) {
    if (kicks <= 0) return 0.0f;
    // Without the casts, 3 goals of 5 would divide to 0 instead of giving 60.
    return static_cast<float>(goals) / static_cast<float>(kicks) * 100.0f;
}

}  // namespace vorn
