/*
 * Pins the shoot-out's arithmetic without opening a scene: the keeper move that answers a sideways
 * ball direction, the percentage of goals, and the kick count read from a level's JSON. The first
 * two run tables of cases through static functions, and those loops print the failing input. No
 * state passes between the tests.
 */
#include "minigames/penalty/penalty_rules.h"

#include <gtest/gtest.h>

namespace vorn::test {
namespace {

TEST(PenaltyRulesTest, TheKeeperMeetsTheBallsDirection) {
    // A bound belongs to the wider move: 0.149 is still RightJump while 0.15 is RightFly, and the
    // left side mirrors this.
    const struct {
        float v;
        KeeperMove move;
    } cases[] = {
        {0.0f, KeeperMove::UpJump},     {0.049f, KeeperMove::UpJump},    {-0.049f, KeeperMove::UpJump},
        {0.05f, KeeperMove::RightJump}, {0.149f, KeeperMove::RightJump}, {0.15f, KeeperMove::RightFly},
        {0.9f, KeeperMove::RightFly},   {-0.05f, KeeperMove::LeftJump},  {-0.149f, KeeperMove::LeftJump},
        {-0.15f, KeeperMove::LeftFly},  {-0.9f, KeeperMove::LeftFly},
    };
    for (const auto& c : cases) EXPECT_EQ(PenaltyRules::matchingMove(c.v), c.move) << c.v;
    EXPECT_STREQ(PenaltyRules::trigger(KeeperMove::RightJump), "rightJump");
    EXPECT_STREQ(PenaltyRules::trigger(KeeperMove::LeftFly), "leftFly");
}

TEST(PenaltyRulesTest, TheShareOfGoalsIsComputedInFloatingPoint) {
    const struct {
        int goals;
        int kicks;
        // 1 of 3 must give 33.33, which integer division would cut to 0; no kicks at all give 0.
        float share;
    } cases[] = {{3, 5, 60}, {2, 5, 40}, {5, 5, 100}, {0, 5, 0}, {1, 3, 100.0f / 3.0f}, {2, 3, 200.0f / 3.0f}, {0, 0, 0}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(PenaltyRules::share(c.goals, c.kicks), c.share) << c.goals << "/" << c.kicks;
    // The votes' factor the settlement draws from it: 2 × s − 100.
    EXPECT_FLOAT_EQ(2 * PenaltyRules::share(3, 5) - 100, 20);
    EXPECT_FLOAT_EQ(2 * PenaltyRules::share(2, 5) - 100, -20);
}

TEST(PenaltyRulesTest, ALevelOfNoKicksPlaysOne) {
    const auto level = [](const char* text) { return PenaltyLevel::fromJson(JsonNode::parse(text).document.value()); };
    EXPECT_EQ(level(R"({"direction":1,"keeperRatio":50})").kicks, PenaltyLevel::kDefaultKicks);
    // An explicit zero is raised to one kick, whereas a missing field takes the default.
    EXPECT_EQ(level(R"({"direction":1,"keeperRatio":50,"kicks":0})").kicks, 1);
    EXPECT_EQ(level(R"({"direction":1,"keeperRatio":50,"kicks":3})").kicks, 3);
}

}  // namespace
}  // namespace vorn::test
