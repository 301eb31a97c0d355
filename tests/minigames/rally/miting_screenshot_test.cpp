#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/program_shot_fixture.h"

namespace {

namespace fs = std::filesystem;

// The rally as a player sees it once the start message is closed: the square with the convoy
// and the crowd, the success bar, the teleprompter, the hint and pause buttons.
class MitingScreenshotTest : public vorn::test::ProgramShotTest {};

TEST_F(MitingScreenshotTest, TheSquareShowsTheCrowdTheBarThePrompterAndTheButtons) {
    std::ofstream(dir / "start.txt") << "wait 3\ntap Canvas/MessageDialog/insideBgr/buttons/okButton\nwait 2s\n";
    const fs::path shot = dir / "meeting.png";
    ASSERT_EQ(vorn("--new-game --scene Meeting --screenshot " + shot.string() + " --frames 2 --script " +
                   (dir / "start.txt").string()),
              0)
        << output();
    const auto image = engine::readPng(shot);
    ASSERT_TRUE(image);

    // The middle of the screen holds the convoy and the crowd: many colours, not just paving and sky.
    EXPECT_GT(coarseColours(*image, 500, 250, 1500, 800, 13, 17), 40u) << "people and buses in the square";

    EXPECT_TRUE(near(at(*image, 700, 1080 - 56), 200, 205, 215)) << "the success bar's groove at the top, right of the budget";
    const std::uint8_t* prompter = at(*image, 1750, 600);
    EXPECT_LT(prompter[0] + prompter[1] + prompter[2], 200) << "the dark teleprompter at the right";
    const std::uint8_t* hint = at(*image, 1630, 50);
    EXPECT_TRUE(hint[1] > hint[0] + 20 && hint[1] > hint[2]) << "the green hint button under it (dimmed until the row is up)";
    EXPECT_TRUE(near(at(*image, 1462, 1080 - 85), 33, 51, 92, 20)) << "the settings gear left of the prompter";
}

}  // namespace
