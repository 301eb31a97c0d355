// The board as a player sees it: the game program renders it offscreen on a fresh game, and
// the pixels where the layout puts the gauges, the hint and the hall are checked.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "tests/support/program_shot_fixture.h"

namespace {

class BoardScreenshotTest : public vorn::test::ProgramShotTest {
protected:
    std::optional<engine::PixelImage> shoot(const std::string& size, const std::string& script = {}) {
        return screenshot("--new-game --scene Board --size " + size + " --frames 30", script);
    }
};

// The gauges' tracks sit 15 units above the bottom edge of the 130 units high top panel; the
// time gauge is the right one, 300 units right of the centre, 520 wide.
constexpr float kGaugeY = 1080 - 20 - 130 + 15 + 30;
constexpr float kTimeX = 960 + 300;
constexpr float kScoreX = 960 - 300;

TEST_F(BoardScreenshotTest, TheHallTheGaugesAndTheHintShowAtBothSizes) {
    for (const char* size : {"1280x720", "1920x1080"}) {
        SCOPED_TRACE(size);
        const auto image = shoot(size);
        ASSERT_TRUE(image);
        EXPECT_TRUE(near(at(*image, kTimeX, kGaugeY), 255, 199, 41)) << "a full time gauge";
        EXPECT_TRUE(near(at(*image, kScoreX - 200, kGaugeY), 200, 205, 215)) << "an empty score gauge";
        // The panels are a dark glass over the hall.
        EXPECT_TRUE(near(at(*image, 960, 1080 - 30), 33, 36, 52, 10)) << "the gauges' panel";
        EXPECT_TRUE(near(at(*image, 325, 100), 33, 36, 52, 10)) << "the hint panel";
        // The hall: many colours where the members sit.
        EXPECT_GT(scan(*image, 500, 350, 1400, 700, 3, [](const std::uint8_t*) { return true; }).second, 150);
    }
}

TEST_F(BoardScreenshotTest, DuringTheMeetingTheTimeRunsDownAndMembersStandWithTheirSigns) {
    const auto image = shoot("1280x720", "wait 4s\ntap Canvas/MessageDialog/insideBgr/buttons/okButton\nwait 7s\n");
    ASSERT_TRUE(image);
    EXPECT_TRUE(near(at(*image, kTimeX - 240, kGaugeY), 255, 199, 41));
    EXPECT_TRUE(near(at(*image, kTimeX + 250, kGaugeY), 200, 205, 215)) << "the time gauge has run down";
    EXPECT_FALSE(near(at(*image, 325, 100), 33, 36, 52, 10)) << "the hint hides while the meeting runs";
    // Exclamation marks are red, rosettes green, both unlit.
    const auto signs = scan(*image, 300, 300, 1700, 900, 3, [](const std::uint8_t* p) {
        const bool red = std::abs(p[0] - 228) < 12 && p[1] < 60 && p[2] < 60;
        const bool green = std::abs(p[0] - 41) < 12 && std::abs(p[1] - 158) < 12 && std::abs(p[2] - 87) < 12;
        return red || green;
    });
    EXPECT_GT(signs.first, 10);
}

}  // namespace
