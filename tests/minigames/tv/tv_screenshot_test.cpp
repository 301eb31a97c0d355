/*
 * Runs the whole program on a new game, lets a script bring the debate on air and checks the saved
 * picture.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/program_shot_fixture.h"

namespace {

namespace fs = std::filesystem;

// The debate as a player sees it on air: the studio, the support and time gauges, the answers.
class TvScreenshotTest : public vorn::test::ProgramShotTest {};

TEST_F(TvScreenshotTest, TheStudioShowsTheGaugesTheAnswersAndTheLeader) {
    // The temporary stream closes at the end of this statement, so the script is complete before
    // the program starts.
    std::ofstream(dir / "start.txt") << "wait 3\nwait 12s\ntap Canvas/MessageDialog/insideBgr/buttons/okButton\nwait 3s\n";
    const fs::path shot = dir / "tv.png";
    ASSERT_EQ(vorn("--new-game --scene TV --screenshot " + shot.string() + " --frames 2 --script " +
                   (dir / "start.txt").string()),
              0)
        << output();
    const auto image = engine::readPng(shot);
    ASSERT_TRUE(image);

    EXPECT_GT(coarseColours(*image, 300, 250, 1600, 800, 13, 17), 30u) << "the studio, its people and the leader";
    // Heights count up from the bottom, so this is 52 pixels below the top edge.
    EXPECT_TRUE(near(at(*image, 600, 1080 - 52), 200, 205, 215)) << "the support gauge's groove at the top";
    EXPECT_TRUE(near(at(*image, 700, 1080 - 132), 255, 199, 41, 30)) << "the show clock's yellow fill under it";
    // 960 - 582 + 97 = 475 is the button's middle, and 75 to the left gives x = 400.
    EXPECT_TRUE(near(at(*image, 960 - 3 * 194 + 97 - 75, 40), 247, 247, 252, 20)) << "the first answer button";
}

}  // namespace
