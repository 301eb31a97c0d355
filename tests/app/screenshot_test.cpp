#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/program_shot_fixture.h"

namespace {

namespace fs = std::filesystem;

class ScreenshotTest : public vorn::test::ProgramShotTest {
protected:
    ScreenshotTest() : ProgramShotTest(12) {}
};

TEST_F(ScreenshotTest, GalleryQuestionShowsTheDialogColoursWhereTheLayoutPutsThem) {
    std::ofstream(dir / "ask.txt") << "tap Canvas/Screen/buttons/askButton\nwait 30\n";
    const fs::path shot = dir / "gallery.png";
    ASSERT_EQ(vorn("--scene Gallery --screenshot " + shot.string() + " --frames 5 --script " + (dir / "ask.txt").string()), 0)
        << output();
    const auto image = engine::readPng(shot);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width, 1280);
    ASSERT_EQ(image->height, 720);

    // Not blank: many distinct colours.
    EXPECT_GT(distinctColours(*image), 50u);

    // The panel (1040x580, centred) is near white; OK and Cancel sit in its bottom row,
    // 340x104 each, 48 apart, their centres 44 + 52 units above the panel's bottom edge.
    const float panelBottom = 540 - 290;
    EXPECT_TRUE(near(at(*image, 960, 700), 247, 247, 252)) << "panel face";
    EXPECT_TRUE(near(at(*image, 960 + 24 + 170 + 60, panelBottom + 96 + 30), 41, 158, 87)) << "OK green";
    EXPECT_TRUE(near(at(*image, 960 - 24 - 170 - 60, panelBottom + 96 + 30), 214, 64, 61)) << "Cancel red";
    // Outside the panel the backdrop dims the bright sky (blue 214 undimmed).
    const std::uint8_t* sky = at(*image, 960, 880);
    EXPECT_LT(sky[2], 150);
}

TEST_F(ScreenshotTest, GalleryFrameShowsTheCounterAndTheCalendarInTheirCornersAtBothSizes) {
    for (const char* size : {"1280x720", "1920x1080"}) {
        SCOPED_TRACE(size);
        const fs::path shot = dir / "frame.png";
        ASSERT_EQ(vorn(std::string("--scene Gallery --size ") + size + " --screenshot " + shot.string() + " --frames 3"), 0) << output();
        const auto image = engine::readPng(shot);
        ASSERT_TRUE(image);
        // Counter halves at the top left, 20 units in, 80 high; the calendar's panel at the top right.
        EXPECT_TRUE(near(at(*image, 50, 1080 - 65), 242, 189, 31)) << "gold half";
        EXPECT_TRUE(near(at(*image, 550, 1080 - 65), 41, 158, 87)) << "budget half";
        EXPECT_TRUE(near(at(*image, 1880, 1080 - 170), 247, 247, 252)) << "calendar panel";
        EXPECT_TRUE(near(at(*image, 960, 700), 120, 164, 214, 30)) << "the sky of the scene between them";
    }
}

TEST_F(ScreenshotTest, BadArgumentsAndUnknownScenesExitNonZero) {
    EXPECT_NE(vorn("--frames many"), 0);
    EXPECT_NE(vorn("--headless --scene Nowhere"), 0);
    EXPECT_NE(output().find("Nowhere"), std::string::npos);
}

}  // namespace
