// The headquarters as a player sees it, rendered offscreen by the program itself on a fresh
// game: the building, not a cover; the party's signboard, the garage below ground and the
// menus where the layout puts them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/program_shot_fixture.h"

namespace {

namespace fs = std::filesystem;

class HqScreenshotTest : public vorn::test::ProgramShotTest {
protected:
    // How many sampled pixels of the canvas rectangle are near the colour.
    static int count(const engine::PixelImage& image, float x0, float y0, float x1, float y1, int r, int g, int b) {
        return scan(image, x0, y0, x1, y1, 8, [&](const std::uint8_t* p) { return near(p, r, g, b, 24); }).first;
    }
};

TEST_F(HqScreenshotTest, ShowsTheBuildingWithItsSignboardGarageAndMenus) {
    std::ofstream(dir / "unfold.txt") << "wait 200\ntap Canvas/Screen/actionsPanel/foldButton\nwait 30\n";
    const fs::path shot = dir / "hq.png";
    ASSERT_EQ(vorn("--new-game BYP --scene HQ --screenshot " + shot.string() + " --frames 10 --script " +
                   (dir / "unfold.txt").string()),
              0)
        << output();
    const auto image = engine::readPng(shot);
    ASSERT_TRUE(image);

    EXPECT_GT(distinctColours(*image), 60u) << "a blank or covered screen";

    // The signboard in the party's orange above the roof, in the upper middle.
    EXPECT_GT(count(*image, 700, 700, 1500, 1000, 0xF2, 0x8C, 0x28), 20);
    // The garage's earth round the cut below ground, at the lower left.
    EXPECT_GT(count(*image, 0, 100, 500, 350, 120, 88, 60), 20);
    // The green map button at the bottom right; the unfolded actions beside the calendar.
    EXPECT_TRUE(near(at(*image, 1512, 72), 41, 158, 87, 20));
    EXPECT_TRUE(near(at(*image, 1625, 656), 33, 51, 92, 20)) << "the law button";
}

}  // namespace
