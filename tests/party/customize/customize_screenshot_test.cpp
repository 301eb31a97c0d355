// The customisation screen rendered offscreen by the game program: the leader panel at the
// left, the leader standing right of it, the way on at the bottom right, at both sizes.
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

class CustomizeScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("vorn-customize-shot-" + std::to_string(::getpid()));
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
    // The pixel at a point in 1920x1080 canvas units, from the bottom left.
    static const std::uint8_t* at(const engine::PixelImage& image, float x, float yFromBottom) {
        const int px = static_cast<int>(x * image.width / 1920.0f);
        const int py = image.height - 1 - static_cast<int>(yFromBottom * image.height / 1080.0f);
        return &image.rgba[(static_cast<size_t>(py) * image.width + px) * 4];
    }
    static std::size_t coloursIn(const engine::PixelImage& image, float x0, float y0, float x1, float y1) {
        std::set<std::uint32_t> colours;
        for (float y = y0; y < y1; y += 7) {
            for (float x = x0; x < x1; x += 7) {
                const std::uint8_t* p = at(image, x, y);
                colours.insert(p[0] << 16 | p[1] << 8 | p[2]);
            }
        }
        return colours.size();
    }
    fs::path dir;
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
        // The save button is green at the bottom right.
        const std::uint8_t* save = at(*image, 1710, 70);
        EXPECT_NEAR(save[0], 41, 14);
        EXPECT_NEAR(save[1], 158, 14);
        EXPECT_NEAR(save[2], 87, 14);
        // Right of the panel the leader breaks up the plain wall.
        EXPECT_GT(coloursIn(*image, 1000, 300, 1400, 800), 25u);
        EXPECT_LT(coloursIn(*image, 1700, 600, 1900, 800), 6u) << "the wall beside the leader is plain";
    }
}

}  // namespace
