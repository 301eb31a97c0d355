// The garage as a player sees it, rendered offscreen by the program itself on a fresh game:
// the party's orange bus and the escort cars bought by taps standing in the hall below the
// building, the garage menu with its tabs and priced buttons; the song selector with the
// game's song marked.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/program_shot_fixture.h"

namespace {

class GarageScreenshotTest : public vorn::test::ProgramShotTest {
protected:
    GarageScreenshotTest() : ProgramShotTest(24) {}
    int count(const engine::PixelImage& image, float x0, float y0, float x1, float y1, int r, int g, int b) const {
        return scan(image, x0, y0, x1, y1, 6, [&](const std::uint8_t* p) { return near(p, r, g, b); }).first;
    }
    static std::string pixel(const engine::PixelImage& image, float x, float y) {
        const std::uint8_t* p = at(image, x, y);
        return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
    }
};

// A double tap on the garage flies the camera down to it and selects it.
constexpr const char* kOpenGarage = "wait 200\ntap-world HQBuilding/garaj\nwait 5\ntap-world HQBuilding/garaj\nwait 40\n";

TEST_F(GarageScreenshotTest, TheBusAndTheConvoyBoughtByTapsStandInTheGarageAboveItsMenu) {
    std::string script = std::string(kOpenGarage) + "tap Canvas/Screen/bottomPanelRoot/customizeBus\nwait 60\n" +
                         "tap Canvas/Screen/garageMenu/categories/InteriorCategoryItem_convoy\nwait 30\n";
    for (const char* vehicle : {"convoy.police", "convoy.guard"}) {
        script += std::string("tap Canvas/Screen/garageMenu/items/item_") + vehicle +
                  "\nwait 30\ntap Canvas/BuyDialog/insideBgr/buttons/okButton\nwait 40\n";
    }
    // Back to the bus: the camera on the bus bays.
    script += "tap Canvas/Screen/garageMenu/categories/InteriorCategoryItem_engine\nwait 30\n"
              "tap Canvas/Screen/garageMenu/items/item_bus.engine1\nwait 40\n";
    const auto image = screenshot("--new-game BYP --scene HQ --frames 5", script);
    ASSERT_TRUE(image);
    EXPECT_GT(distinctColours(*image), 60u) << "a blank or covered screen";
    // The party's orange bus in the hall, between the ground line and the menu; the police
    // car's white beside it.
    EXPECT_GT(count(*image, 0, 440, 1920, 580, 0xF2, 0x8C, 0x28), 60);
    EXPECT_GT(count(*image, 0, 440, 1920, 580, 250, 250, 250), 20);
    // The menu's glass panel, the selected tab in the frame's blue, the chosen engine's green
    // and the budget coins; the engine's information above the menu.
    EXPECT_TRUE(near(at(*image, 480, 120), 230, 226, 224)) << pixel(*image, 480, 120);
    EXPECT_TRUE(near(at(*image, 785, 300), 33, 51, 92)) << "the engine tab " << pixel(*image, 785, 300);
    EXPECT_GT(count(*image, 330, 20, 1810, 380, 41, 158, 87), 100) << "the chosen engine and the coins";
    EXPECT_TRUE(near(at(*image, 600, 410), 31, 33, 48)) << "the information " << pixel(*image, 600, 410);
}

TEST_F(GarageScreenshotTest, TheSongSelectorShowsThePartySongsWithTheChosenOneMarked) {
    const auto image = screenshot("--new-game BYP --scene HQ --frames 5",
                                  std::string(kOpenGarage) + "tap Canvas/Screen/bottomPanelRoot/selectPartySongs\nwait 60\n");
    ASSERT_TRUE(image);
    // The light panel under its title, the game's song in green on the first line, a white
    // line with its price below it, and the OK button.
    EXPECT_TRUE(near(at(*image, 960, 380), 247, 247, 252)) << pixel(*image, 960, 380);
    EXPECT_TRUE(near(at(*image, 1200, 697), 41, 158, 87)) << "the chosen song " << pixel(*image, 1200, 697);
    EXPECT_TRUE(near(at(*image, 1100, 580), 255, 255, 255)) << "a song to buy " << pixel(*image, 1100, 580);
    EXPECT_TRUE(near(at(*image, 1276, 499), 33, 51, 92)) << "its price " << pixel(*image, 1276, 499);
    EXPECT_TRUE(near(at(*image, 960, 290), 41, 158, 87)) << "OK " << pixel(*image, 960, 290);
}

}  // namespace
