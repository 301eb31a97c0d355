// The rooms and their furniture as a player sees them, rendered offscreen by the program
// itself on a fresh game: the choice of rooms with its priced lines, and the president's
// room in the furniture mode with a wall being tried on above the catalogue.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/program_shot_fixture.h"

namespace {

class RoomsScreenshotTest : public vorn::test::ProgramShotTest {
protected:
    RoomsScreenshotTest() : ProgramShotTest(24) {}
    int count(const engine::PixelImage& image, float x0, float y0, float x1, float y1, int r, int g, int b) const {
        return scan(image, x0, y0, x1, y1, 8, [&](const std::uint8_t* p) { return near(p, r, g, b); }).first;
    }
    static std::string pixel(const engine::PixelImage& image, float x, float y) {
        const std::uint8_t* p = at(image, x, y);
        return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
    }
};

constexpr const char* kOpenPresident =
    "wait 200\ntap-world HQBuilding/floorsRoot/floor0/baskan\nwait 30\n";

TEST_F(RoomsScreenshotTest, TheChoiceOfRoomsShowsItsLinesWithPricesAndPictures) {
    const auto image = screenshot("--new-game BYP --scene HQ --frames 5",
                                  "wait 200\ntap-world HQBuilding/floorsRoot/floor1/empty\nwait 30\n"
                                  "tap Canvas/Screen/bottomPanelRoot/AddRoom\nwait 30\n");
    ASSERT_TRUE(image);
    EXPECT_GT(distinctColours(*image), 60u);
    // The light panel round the title, in the middle at the top.
    EXPECT_TRUE(near(at(*image, 960, 1000), 247, 247, 252)) << pixel(*image, 960, 1000);
    // Two columns of lines, each with its budget coin right of the price.
    EXPECT_GT(count(*image, 820, 200, 940, 900, 41, 158, 87), 8) << "the left column's coins";
    EXPECT_GT(count(*image, 1630, 200, 1760, 900, 41, 158, 87), 8) << "the right column's coins";
    // The pictures at the left of the lines are not the panel: many colours there.
    EXPECT_GT(coarseColours(*image, 170, 200, 300, 900, 8, 8), 12u);
}

TEST_F(RoomsScreenshotTest, AWallTriedOnCoversTheRoomAboveTheCatalogue) {
    const auto image = screenshot("--new-game BYP --scene HQ --frames 5",
                                  std::string(kOpenPresident) +
                                      "tap Canvas/Screen/bottomPanelRoot/customizeRoom\nwait 60\n"
                                      "tap Canvas/Screen/interiorMenu/categoryContents/InteriorCategoryItem_wall\nwait 10\n"
                                      "tap Canvas/Screen/interiorMenu/itemList/viewport/itemContents/"
                                      "InteriorItem_baskan.wall.sage\nwait 30\n");
    ASSERT_TRUE(image);
    // The sage paper over the back wall of the room in the middle of the screen.
    EXPECT_GT(count(*image, 620, 480, 1300, 640, 0xA9, 0xBF, 0xA0), 40) << pixel(*image, 840, 560);
    // The catalogue's glass panel at the bottom, right of the back button.
    EXPECT_TRUE(near(at(*image, 1650, 330), 230, 230, 230)) << pixel(*image, 1650, 330);
    // The buy question at the top.
    EXPECT_TRUE(near(at(*image, 700, 980), 247, 247, 252)) << pixel(*image, 700, 980);
}

}  // namespace
