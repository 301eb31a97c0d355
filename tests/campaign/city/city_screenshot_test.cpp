// The town square as a player sees it: the program renders it offscreen on a fresh game.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <unistd.h>

#include "engine/render/png_image.h"

namespace {

namespace fs = std::filesystem;

class CityScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("vorn-city-shot-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    int vorn(const std::string& arguments) {
        const std::string command = std::string("SDL_VIDEODRIVER=offscreen ") + VORN_BINARY_DIR + "/app/vorn --data-dir " +
                                    (dir / "data").string() + " " + arguments + " > " + (dir / "out.txt").string() +
                                    " 2>&1";
        return std::system(command.c_str());
    }
    std::string output() const {
        std::ifstream in(dir / "out.txt");
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // The pixel at a point given in 1920x1080 canvas units.
    static const std::uint8_t* at(const engine::PixelImage& image, float x, float yFromBottom) {
        const int px = static_cast<int>(x * image.width / 1920.0f);
        const int py = image.height - 1 - static_cast<int>(yFromBottom * image.height / 1080.0f);
        return &image.rgba[(static_cast<size_t>(py) * image.width + px) * 4];
    }
    static std::string rgb(const std::uint8_t* p) {
        return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
    }
    fs::path dir;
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
        std::set<std::uint32_t> colours;
        for (size_t i = 0; i < image->rgba.size(); i += 4 * 97) {
            colours.insert(image->rgba[i] << 16 | image->rgba[i + 1] << 8 | image->rgba[i + 2]);
        }
        EXPECT_GT(colours.size(), 40u) << "not blank";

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
