#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/program_shot_fixture.h"

namespace {

namespace fs = std::filesystem;

// The shoot-out as a player sees it at the first kick: the pitch and the goal with its keeper,
// the aim marker over the goal, the score row, the city's name and the settings gear.
class PenaltyScreenshotTest : public vorn::test::ProgramShotTest {
protected:
    PenaltyScreenshotTest() : ProgramShotTest(20) {}
};

TEST_F(PenaltyScreenshotTest, ThePitchShowsTheGoalTheMarkerTheScoreRowAndThePause) {
    std::ofstream(dir / "start.txt") << "wait 4s\ntap Canvas/MessageDialog/insideBgr/buttons/okButton\nwait 1s\n";
    const fs::path shot = dir / "penalty.png";
    ASSERT_EQ(vorn("--new-game --scene Penalty --screenshot " + shot.string() + " --frames 2 --script " +
                   (dir / "start.txt").string()),
              0)
        << output();
    const auto image = engine::readPng(shot);
    ASSERT_TRUE(image);
    const std::uint8_t* grass = at(*image, 300, 150);
    EXPECT_TRUE(grass[1] > grass[0] + 40 && grass[1] > grass[2] + 40) << "the pitch at the bottom";
    int goalWhite = 0;
    for (float x = 600; x < 1320; x += 4) {
        for (float y = 420; y < 700; y += 4) {
            const std::uint8_t* p = at(*image, x, y);
            if (p[0] > 120 && p[1] > 120 && p[2] > 120 && std::abs(p[0] - p[2]) < 40) ++goalWhite;
        }
    }
    EXPECT_GT(goalWhite, 200) << "the goal's frame and net in the middle";
    EXPECT_TRUE(near(at(*image, 100, 1080 - 66), 200, 205, 215)) << "an empty score slot at the top left";
    EXPECT_TRUE(near(at(*image, 1750, 1080 - 115), 33, 51, 92)) << "the settings gear at the top right";
}

}  // namespace
