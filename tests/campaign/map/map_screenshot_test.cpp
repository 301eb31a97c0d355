// The map as a player sees it: the program renders it offscreen on a fresh game.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/program_shot_fixture.h"

namespace {

namespace fs = std::filesystem;

class MapScreenshotTest : public vorn::test::ProgramShotTest {
protected:
    MapScreenshotTest() : ProgramShotTest(16) {}
};

TEST_F(MapScreenshotTest, TheReliefThePanelAndTheListsStandWhereTheLayoutPutsThemAtBothSizes) {
    for (const char* size : {"1280x720", "1920x1080"}) {
        SCOPED_TRACE(size);
        const fs::path shot = dir / "map.png";
        ASSERT_EQ(vorn(std::string("--new-game AUP --scene Map --size ") + size + " --screenshot " + shot.string() +
                       " --frames 90"),
                  0)
            << output();
        const auto image = engine::readPng(shot);
        ASSERT_TRUE(image);
        EXPECT_GT(distinctColours(*image), 50u) << "not blank";

        // The sea round the relief, bluer than anything else.
        const std::uint8_t* sea = at(*image, 1400, 250);
        EXPECT_GT(sea[2], sea[0] + 40) << "sea";
        // Central Anatolia, led by the orange party in the shipped survey: not sea.
        const std::uint8_t* konya = at(*image, 680, 460);
        EXPECT_GT(konya[0], konya[2] + 60) << "a province tinted by its survey leader";
        // The right panel's first button (the national survey), dark, right of the relief.
        EXPECT_TRUE(near(at(*image, 1700, 650), 33, 51, 92, 24)) << "right panel";
        // The party list along the bottom: light cards on the strip.
        const std::uint8_t* card = at(*image, 560, 120);
        EXPECT_GT(card[0], 200) << "party card";
        // The selected view's tab, top left under the counter.
        EXPECT_TRUE(near(at(*image, 60, 1080 - 168), 33, 51, 92, 24)) << "survey tab";
    }
}

// Opened straight on a new game's map, an action's dialog shows the party's own logo: the
// pictures drawn while the start-up's first screen had no game are drawn again for the party.
TEST_F(MapScreenshotTest, AnActionAskedOnANewGamesMapShowsThePartysLogo) {
    const auto image = screenshot("--new-game BYP --scene Map --size 1280x720 --frames 5",
                                  "wait 1s\ntap-world MapRoot/Provinces/KONYA/labelAnchor\nwait 1s\n"
                                  "tap Canvas/Screen/rightPanel/MapMenuButton_gotoCity\nwait 2s\n");
    ASSERT_TRUE(image);
    // The logo's disc round its white flower, above the question: the party's orange.
    EXPECT_TRUE(near(at(*image, 960 + 62, 830), 0xF2, 0x8C, 0x28, 40)) << "the logo's disc";
    EXPECT_TRUE(near(at(*image, 960 - 62, 830), 0xF2, 0x8C, 0x28, 40)) << "the logo's disc";
}

}  // namespace
