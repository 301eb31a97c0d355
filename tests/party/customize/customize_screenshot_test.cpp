// The customisation screen rendered offscreen by the game program: the leader panel at the
// left, the leader standing right of it, the way on at the bottom right, at both sizes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/program_shot_fixture.h"

namespace {

namespace fs = std::filesystem;

class CustomizeScreenshotTest : public vorn::test::ProgramShotTest {
protected:
    static std::size_t coloursIn(const engine::PixelImage& image, float x0, float y0, float x1, float y1) {
        return static_cast<std::size_t>(scan(image, x0, y0, x1, y1, 7, [](const std::uint8_t*) { return false; }).second);
    }
};

TEST_F(CustomizeScreenshotTest, TheLeaderStandsBesideItsPanelWithTheWayOnAtTheBottomRight) {
    for (const char* size : {"1280x720", "1920x1080"}) {
        SCOPED_TRACE(size);
        const fs::path shot = dir / "customize.png";
        ASSERT_EQ(vorn(std::string("--scene Customize --size ") + size + " --screenshot " + shot.string() + " --frames 90"), 0)
            << output();
        const auto image = engine::readPng(shot);
        ASSERT_TRUE(image);
        // The panel's glass is light below the skin colours.
        const std::uint8_t* glass = at(*image, 380, 260);
        EXPECT_GT(glass[0], 200);
        EXPECT_GT(glass[2], 200);
        // The save button is green at the bottom right (left of its label).
        const std::uint8_t* save = at(*image, 1550, 70);
        EXPECT_NEAR(save[0], 41, 14);
        EXPECT_NEAR(save[1], 158, 14);
        EXPECT_NEAR(save[2], 87, 14);
        // Right of the panel the leader breaks up the plain wall.
        EXPECT_GT(coloursIn(*image, 1000, 300, 1400, 800), 25u);
        EXPECT_LT(coloursIn(*image, 1700, 600, 1900, 800), 6u) << "the wall beside the leader is plain";
    }
}

}  // namespace
