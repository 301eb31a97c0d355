#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/program_shot_fixture.h"

namespace {

namespace fs = std::filesystem;

// The law vote as a player sees it once the fight runs: the chamber with the vice president
// before the podium, the clock at the top, the law text at the bottom between the punch and
// duck buttons.
class LawScreenshotTest : public vorn::test::ProgramShotTest {
protected:
    LawScreenshotTest() : ProgramShotTest(16) {}
};

TEST_F(LawScreenshotTest, TheChamberShowsTheFighterTheClockTheLawTextAndTheButtons) {
    std::ofstream(dir / "start.txt") << "wait 9s\n"
                                        "tap Canvas/LawSelectDialog/insideBgr/selectionRoot/LawSelectionItem0\n"
                                        "tap Canvas/LawSelectDialog/insideBgr/startButton\n"
                                        "wait 4s\n"
                                        "tap Canvas/MessageDialog/insideBgr/buttons/okButton\n"
                                        "wait 1s\n";
    const fs::path shot = dir / "law.png";
    ASSERT_EQ(vorn("--new-game --scene Law --screenshot " + shot.string() + " --frames 2 --script " +
                   (dir / "start.txt").string()),
              0)
        << output();
    const auto image = engine::readPng(shot);
    ASSERT_TRUE(image);

    // The middle holds the chamber: carpet, podium, flags and people, not one flat colour.
    EXPECT_GT(coarseColours(*image, 500, 350, 1500, 900, 13, 17), 15u) << "the chamber and its people";
    const std::uint8_t* clock = at(*image, 700, 1080 - 56);
    EXPECT_TRUE(clock[1] > clock[0] + 40 && clock[1] > clock[2]) << "the green clock gauge at the top";
    EXPECT_TRUE(near(at(*image, 620, 60), 247, 247, 252, 24)) << "the light law text panel at the bottom";
    const std::uint8_t* left = at(*image, 60, 60);
    EXPECT_TRUE(left[0] > left[1] + 60) << "the red left button";
    const std::uint8_t* right = at(*image, 1860, 60);
    EXPECT_TRUE(right[0] > right[1] + 60) << "the red right button";
    EXPECT_TRUE(near(at(*image, 300, 60), 33, 51, 92, 24)) << "the duck button beside the left one";
}

}  // namespace
