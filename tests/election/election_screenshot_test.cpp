// The count as a player sees it, rendered offscreen by the program itself halfway through:
// the studio's wall screen showing the provinces in party colours, the featured city's panel,
// the national ballot-box bar, the red title band and the ticker.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/program_shot_fixture.h"

namespace {

namespace fs = std::filesystem;

class ElectionScreenshotTest : public vorn::test::ProgramShotTest {
protected:
    static int count(const engine::PixelImage& image, float x0, float y0, float x1, float y1, int r, int g, int b) {
        return scan(image, x0, y0, x1, y1, 6, [&](const std::uint8_t* p) { return near(p, r, g, b, 28); }).first;
    }
};

TEST_F(ElectionScreenshotTest, ShowsTheStudioScreenWithTheColouredProvincesAndTheCountsPanels) {
    const fs::path shot = dir / "count.png";
    ASSERT_EQ(vorn("--new-game BYP --scene ElectionProcess --screenshot " + shot.string() + " --frames 600"), 0) << output();
    const auto image = engine::readPng(shot);
    ASSERT_TRUE(image);
    EXPECT_GT(distinctColours(*image), 60u) << "a blank or covered screen";

    // The wall screen right of the featured panel: the sea and the leading party's orange.
    EXPECT_GT(count(*image, 760, 560, 1500, 1000, 64, 118, 170), 100) << "the sea on the wall screen";
    EXPECT_GT(count(*image, 760, 560, 1500, 1000, 0xF2, 0x8C, 0x28), 40) << "provinces led by the orange party";
    // The featured panel's dark city band at the top left and the ballot-box bar below the settings gear.
    EXPECT_TRUE(near(at(*image, 320, 1034), 33, 51, 92, 24)) << "the featured city's band";
    EXPECT_GT(count(*image, 1300, 720, 1900, 860, 41, 158, 87), 10) << "the national ballot-box bar";
    // The red title band above the dark ticker along the bottom.
    EXPECT_TRUE(near(at(*image, 960, 140), 214, 64, 61, 30)) << "the title band";
    EXPECT_TRUE(near(at(*image, 20, 6), 33, 51, 92, 24)) << "the ticker, below its scrolling line";
}

}  // namespace
