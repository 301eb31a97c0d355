// The town square as a player sees it: the program renders it offscreen on a fresh game.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/program_shot_fixture.h"

namespace {

namespace fs = std::filesystem;

class CityScreenshotTest : public vorn::test::ProgramShotTest {
protected:
    static std::string rgb(const std::uint8_t* p) {
        return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
    }
};

TEST_F(CityScreenshotTest, TheSquareItsEmptyPlotsAndTheOfficeStandWhereTheLayoutPutsThemAtBothSizes) {
    for (const char* size : {"1280x720", "1920x1080"}) {
        SCOPED_TRACE(size);
        const fs::path shot = dir / "city.png";
        ASSERT_EQ(vorn(std::string("--new-game AUP --scene City --size ") + size + " --screenshot " + shot.string() +
                       " --frames 60"),
                  0)
            << output();
        const auto image = engine::readPng(shot);
        ASSERT_TRUE(image);
        EXPECT_GT(distinctColours(*image), 40u) << "not blank";

        const std::uint8_t* grass = at(*image, 90, 480);
        EXPECT_GT(grass[1], grass[0] + 20) << "grass between the plots " << rgb(grass);
        const std::uint8_t* plot = at(*image, 262, 210);
        EXPECT_LT(std::abs(plot[0] - plot[1]), 24) << "an empty plot in the south row " << rgb(plot);
        EXPECT_GT(plot[0], 150) << "an empty plot in the south row " << rgb(plot);
        const std::uint8_t* square = at(*image, 960, 500);
        EXPECT_GT(square[0], 200) << "the paved square " << rgb(square);
        // The office's roof in the blue of the player's party, across the square.
        const std::uint8_t* office = at(*image, 960, 825);
        EXPECT_GT(office[2], office[0] + 80) << "the office " << rgb(office);
        // The hint along the bottom: a dark panel.
        const std::uint8_t* hint = at(*image, 530, 64);
        EXPECT_LT(hint[0], 80) << "hint panel " << rgb(hint);
    }
}

}  // namespace
