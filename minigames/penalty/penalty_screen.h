#pragma once
// The scene "Penalty": the pitch, the goal with its net and trigger, the keeper, the ball and
// the aiming interface.
namespace vorn {

class PenaltyScreen {
public:
    static constexpr int kKicks = 5;
    static void registerScene();
    static void build();
};

}  // namespace vorn
