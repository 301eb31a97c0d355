/*
 * Checks the arithmetic behind the road drive without loading a scene. Each test feeds numbers
 * straight into RoadRules and compares the results; only the speed law and the lap counter are
 * stepped, because their next value depends on the last one. Several limits are probed on both
 * sides, so a shifted threshold shows up here.
 */
#include "minigames/road/road_rules.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

TEST(RoadRulesTest, DistancesWrapOntoTheLoop) {
    struct Case {
        float distance;
        float expected;
    };
    // -1250 lies two loops below 750, so more than one loop has to be added; a whole loop lands at
    // about 0.001.
    for (const Case& c : {Case{-5, 995}, Case{0, 0.001f}, Case{1000, 0.001f}, Case{1005, 5}, Case{250, 250},
                          Case{-1250, 750}}) {
        EXPECT_NEAR(RoadRules::roadPosition(c.distance, 1000), c.expected, 1e-3f) << c.distance;
    }
}

TEST(RoadRulesTest, TheThrottleRaisesTheSpeedToItsTopAndCoastingOrBrakingNeverDropsBelowTheFloor) {
    RoadRules::SpeedLaw law;
    law.maxSpeed = 60;
    const float dt = 1.0f / 60;
    float speed = 15;
    for (int i = 0; i < 60 * 120; ++i) speed = law.next(speed, 1, dt);
    EXPECT_GT(speed, 59.0f);
    EXPECT_LE(speed, 60.0f);
    float coasting = speed;
    float braking = speed;
    for (int i = 0; i < 60; ++i) {
        coasting = law.next(coasting, 0, dt);
        braking = law.next(braking, -0.25f, dt);
    }
    EXPECT_LT(coasting, speed);
    EXPECT_LT(braking, coasting) << "the brake slows faster than coasting";
    // Five minutes of steps must land on 15 exactly, so the law has to stop at the floor, not
    // merely come near it.
    for (int i = 0; i < 60 * 300; ++i) coasting = law.next(coasting, 0, dt), braking = law.next(braking, -0.25f, dt);
    EXPECT_EQ(coasting, 15.0f);
    EXPECT_EQ(braking, 15.0f);
}

TEST(RoadRulesTest, AHeadOnHitCostsHealthBySpeedAndAtLeastTheDivisor) {
    // The losses fit speed / 15, raised to at least 1, times the divisor: 45 gives 3 × 3 = 9,
    // while 5 counts as 1 and costs 1.2.
    EXPECT_FLOAT_EQ(RoadRules::crashHealth(100, 45, 3), 91);
    EXPECT_FLOAT_EQ(RoadRules::crashHealth(100, 15, 3), 97);
    EXPECT_FLOAT_EQ(RoadRules::crashHealth(100, 5, 1.2f), 98.8f) << "a slow scrape still costs 1 × divisor";
}

// A lap is a fall of the nearest point's index by more than half the road's points.
TEST(RoadRulesTest, ALapCountsOnlyWhenTheNearestPointFallsByMoreThanHalfTheRoad) {
    struct Case {
        int from;
        int to;
        int laps;
    };
    // Half of 500 is 250: a fall of 251 is a lap, a fall of exactly 250 is not.
    constexpr int kPoints = 500;
    for (const Case& c : {Case{499, 0, 1}, Case{480, 3, 1}, Case{251, 0, 1}, Case{250, 0, 0}, Case{120, 119, 0},
                          Case{15, 0, 0}, Case{10, 30, 0}}) {
        RoadRules::LapCounter lap;
        lap.observe(c.from, kPoints);
        lap.observe(c.to, kPoints);
        EXPECT_EQ(lap.curentClosestId, c.laps * kPoints) << c.from << " -> " << c.to;
    }
}

TEST(RoadRulesTest, SteeringValuesOfTheSchemes) {
    // The slider dragged 100 units right reads 30; at sense 1 that is an axis of 0.75.
    EXPECT_FLOAT_EQ(RoadRules::slideSteering(100 * 0.3f, 1) / RoadRules::kDirectionMinMax, 0.75f);
    EXPECT_FLOAT_EQ(RoadRules::slideSteering(30, 2), 40) << "clamped to the largest angle";
    EXPECT_FLOAT_EQ(RoadRules::gyroSteering(0.1f), 20);
    EXPECT_FLOAT_EQ(RoadRules::gyroSteering(-1), -40);
    EXPECT_FLOAT_EQ(RoadRules::directionSteering(30), -30);
    EXPECT_FLOAT_EQ(RoadRules::directionSteering(330), 30);
    // Grabbed just below the left horizontal, dragged just above it: a few degrees, no full lock.
    EXPECT_NEAR(RoadRules::wheelAngle(178, -178), -4, 1e-4f);
    // 178 - (-178) is 356 degrees, which wraps to -4 and reads 4 with the sign turned.
    EXPECT_NEAR(RoadRules::wheelAngle(-178, 178), 4, 1e-4f);
    EXPECT_FLOAT_EQ(RoadRules::wheelAngle(90, 0), 40);
}

TEST(RoadRulesTest, TheTimeLabelShowsMinutesSecondsAndHundredths) {
    EXPECT_EQ(RoadRules::timeLabel(75.5f), "01:15:50");
    EXPECT_EQ(RoadRules::timeLabel(9.25f), "00:09:25");
    EXPECT_EQ(RoadRules::timeLabel(0), "00:00:00");
}

}  // namespace
}  // namespace vorn
