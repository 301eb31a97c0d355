// The party screens as a player sees them: the game program renders each offscreen after a
// fresh game, and the pixels where the layout puts the key objects are checked.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/program_shot_fixture.h"

namespace {

class MenuScreenshotTest : public vorn::test::ProgramShotTest {
protected:
    // Renders `scene` on a fresh game, after the script's steps when there are any.
    std::optional<engine::PixelImage> shoot(const std::string& scene, const std::string& size, const std::string& script = {}) {
        return screenshot("--new-game --scene " + scene + " --size " + size + " --frames 30", script);
    }
    static bool white(const std::uint8_t* p) { return p[0] > 235 && p[1] > 235 && p[2] > 235; }
};

TEST_F(MenuScreenshotTest, TheMainMenuShowsItsButtonsOverTheSquareAtBothSizes) {
    for (const char* size : {"1280x720", "1920x1080"}) {
        SCOPED_TRACE(size);
        const auto image = shoot("MainMenu", size);
        ASSERT_TRUE(image);
        EXPECT_TRUE(near(at(*image, 140, 668), 41, 158, 87)) << "New Game, green, first in the column";
        EXPECT_TRUE(near(at(*image, 140, 668 - 126), 33, 51, 92)) << "Continue, usable on the fresh game";
        EXPECT_TRUE(near(at(*image, 140, 668 - 2 * 126), 33, 51, 92)) << "Load Game";
        EXPECT_TRUE(near(at(*image, 1750, 965), 33, 51, 92)) << "the settings button in the top right corner";
        EXPECT_GT(scan(*image, 110, 860, 700, 1020, 4, white).first, 200) << "the title";
        // The square behind: flags, podium, building, many colours and no cover left on it.
        const auto [covered, colours] = scan(*image, 900, 200, 1800, 800, 4, [&](const std::uint8_t* p) { return near(p, 33, 51, 92, 6); });
        EXPECT_GT(colours, 60);
        EXPECT_LT(covered, 400) << "the wait panel still covers the menu";
    }
}

TEST_F(MenuScreenshotTest, TheStartScreenShowsTheLeaderTheFlagAndItsButtons) {
    const auto image = shoot("PrepareStart", "1280x720");
    ASSERT_TRUE(image);
    EXPECT_TRUE(near(at(*image, 1820, 135), 41, 158, 87)) << "Start at the bottom right";
    EXPECT_TRUE(near(at(*image, 100, 125), 214, 64, 61)) << "Back at the bottom left";
    EXPECT_GT(scan(*image, 110, 450, 870, 750, 4, white).first, 300) << "the leader's name on the left";
    const auto orange = scan(*image, 1000, 450, 1700, 950, 4, [&](const std::uint8_t* p) { return near(p, 242, 140, 40, 40); });
    EXPECT_GT(orange.first, 100) << "the first party's orange flag";
}

TEST_F(MenuScreenshotTest, TheTutorialShowsAPhotographedPictureAndItsLesson) {
    const auto image = shoot("MainMenu", "1280x720", "wait 10\ntap Canvas/Screen/buttons/howToPlayButton\nwait 60\n");
    ASSERT_TRUE(image);
    const auto picture = scan(*image, 120, 290, 900, 820, 4, [](const std::uint8_t*) { return true; });
    EXPECT_GT(picture.second, 40) << "the first page's picture is blank";
    EXPECT_GT(scan(*image, 1040, 700, 1880, 860, 4, white).first, 100) << "the page's title";
    EXPECT_GT(scan(*image, 1040, 250, 1880, 700, 4, white).first, 300) << "the page's lesson";
    EXPECT_TRUE(near(at(*image, 960 + 260, 90), 41, 158, 87)) << "the right arrow";
}

TEST_F(MenuScreenshotTest, TheSaveListShowsTheGameOfTheFreshSlot) {
    const auto image = shoot("MainMenu", "1280x720", "wait 10\ntap Canvas/Screen/buttons/loadGameButton\nwait 40\n");
    ASSERT_TRUE(image);
    // The panel slides in to the left of the centre; its first line is the fresh game's.
    EXPECT_TRUE(near(at(*image, 660 - 560, 540), 247, 247, 252)) << "the panel's face";
    EXPECT_GT(scan(*image, 660 - 540, 780, 660 + 540, 940, 4, [](const std::uint8_t* p) { return p[0] < 90 && p[1] < 90; }).first, 100)
        << "the first line's texts";
}

}  // namespace
