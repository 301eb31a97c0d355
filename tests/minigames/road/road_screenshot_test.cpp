#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/program_shot_fixture.h"

namespace {

namespace fs = std::filesystem;

// A road screen as a player sees it once the drive has begun: the road from behind the bus
// with traffic ahead, the gauges across the top, the steering at the left, gas and brake at
// the right.
class RoadScreenshotTest : public vorn::test::ProgramShotTest {};

TEST_F(RoadScreenshotTest, TheDriveShowsTheRoadTheBusTheGaugesAndTheControls) {
    const fs::path shot = dir / "road.png";
    ASSERT_EQ(vorn("--new-game --scene Road1 --screenshot " + shot.string() + " --frames 300"), 0) << output();
    const auto image = engine::readPng(shot);
    ASSERT_TRUE(image);
    // The bus and the road before it: many colours in the middle, not one flat picture.
    EXPECT_GT(coarseColours(*image, 600, 300, 1320, 800, 11, 13), 15u) << "the bus on the road";
    const std::uint8_t* road = at(*image, 960, 150);
    EXPECT_TRUE(road[0] < 110 && std::abs(road[0] - road[2]) < 30) << "asphalt under the bus";
    const std::uint8_t* health = at(*image, 950, 1031);
    EXPECT_TRUE(health[0] > 170 && health[1] < 110) << "the full red health gauge at the top";
    const std::uint8_t* gas = at(*image, 1770, 190);
    EXPECT_TRUE(gas[1] > gas[0] + 60 && gas[1] > gas[2]) << "the green gas pedal at the bottom right";
    const std::uint8_t* brake = at(*image, 1520, 130);
    EXPECT_TRUE(brake[0] > brake[1] + 80) << "the red brake beside it";
    const std::uint8_t* wheel = at(*image, 320, 150);
    EXPECT_TRUE(wheel[2] > wheel[0] + 20) << "the steering wheel at the bottom left";
}

}  // namespace
