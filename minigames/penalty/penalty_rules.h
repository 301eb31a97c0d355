#pragma once
// The shoot-out's numbers, apart from the screen: a level, the keeper's answer to the ball's
// direction and the share of goals.
#include "base/json_node.h"

namespace vorn {

struct PenaltyLevel {
    static constexpr int kDefaultKicks = 5;

    float direction = 1;     // seconds of one sweep of the aim marker
    float keeperRatio = 50;  // percentage chance the keeper dives where the ball goes
    int kicks = kDefaultKicks;

    // Content "miniGames"."penalty"."levels"[index]; a missing index takes the last level.
    static PenaltyLevel fromContent(int index);
    static PenaltyLevel fromJson(const JsonNode& level);
};

enum class KeeperMove { UpJump = 0, LeftJump = 1, LeftFly = 2, RightJump = 3, RightFly = 4 };

class PenaltyRules {
public:
    static constexpr float kShotSpeed = 12;
    static constexpr float kMaxAimDegrees = 45;
    static constexpr float kMaxLift = 10;

    // The move that meets a ball whose normalised velocity has x component `v`.
    static KeeperMove matchingMove(float v);
    static const char* trigger(KeeperMove move);
    // Goals over kicks as a percentage; 0 when there were no kicks.
    static float share(int goals, int kicks);
};

}  // namespace vorn
