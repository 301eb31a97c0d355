// The count as a player sees it, rendered offscreen by the program itself halfway through:
// the studio's wall screen showing the provinces in party colours, the featured city's panel,
// the national ballot-box bar, the red title band and the ticker.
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

class ElectionScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("vorn-election-shot-" + std::to_string(::getpid()));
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
    static bool near(const std::uint8_t* p, int r, int g, int b, int tolerance) {
        return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance;
    }
    static int count(const engine::PixelImage& image, float x0, float y0, float x1, float y1, int r, int g, int b) {
        int n = 0;
        for (float x = x0; x < x1; x += 6) {
            for (float y = y0; y < y1; y += 6) n += near(at(image, x, y), r, g, b, 28) ? 1 : 0;
        }
        return n;
    }
    fs::path dir;
};

TEST_F(ElectionScreenshotTest, ShowsTheStudioScreenWithTheColouredProvincesAndTheCountsPanels) {
    const fs::path shot = dir / "count.png";
    ASSERT_EQ(vorn("--new-game BYP --scene ElectionProcess --screenshot " + shot.string() + " --frames 600"), 0) << output();
    const auto image = engine::readPng(shot);
    ASSERT_TRUE(image);
    std::set<std::uint32_t> colours;
    for (size_t i = 0; i < image->rgba.size(); i += 4 * 97) {
        colours.insert(image->rgba[i] << 16 | image->rgba[i + 1] << 8 | image->rgba[i + 2]);
    }
    EXPECT_GT(colours.size(), 60u) << "a blank or covered screen";

    // The wall screen right of the featured panel: the sea and the leading party's orange.
    EXPECT_GT(count(*image, 760, 560, 1500, 1000, 64, 118, 170), 100) << "the sea on the wall screen";
    EXPECT_GT(count(*image, 760, 560, 1500, 1000, 0xF2, 0x8C, 0x28), 40) << "provinces led by the orange party";
    // The featured panel's dark city band at the top left and the ballot-box bar beside the calendar's place.
    EXPECT_TRUE(near(at(*image, 320, 1034), 33, 51, 92, 24)) << "the featured city's band";
    EXPECT_GT(count(*image, 1300, 940, 1900, 1060, 41, 158, 87), 10) << "the national ballot-box bar";
    // The red title band above the dark ticker along the bottom.
    EXPECT_TRUE(near(at(*image, 960, 140), 214, 64, 61, 30)) << "the title band";
    EXPECT_TRUE(near(at(*image, 20, 30), 33, 51, 92, 24)) << "the ticker";
}

}  // namespace
