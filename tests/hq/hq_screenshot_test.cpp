// The headquarters as a player sees it, rendered offscreen by the program itself on a fresh
// game: the building, not a cover; the party's signboard, the garage below ground and the
// menus where the layout puts them.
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

class HqScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("vorn-hq-shot-" + std::to_string(::getpid()));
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
    // How many sampled pixels of the canvas rectangle are near the colour.
    static int count(const engine::PixelImage& image, float x0, float y0, float x1, float y1, int r, int g, int b) {
        int n = 0;
        for (float x = x0; x < x1; x += 8) {
            for (float y = y0; y < y1; y += 8) n += near(at(image, x, y), r, g, b, 24) ? 1 : 0;
        }
        return n;
    }
    fs::path dir;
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

    std::set<std::uint32_t> colours;
    for (size_t i = 0; i < image->rgba.size(); i += 4 * 97) {
        colours.insert(image->rgba[i] << 16 | image->rgba[i + 1] << 8 | image->rgba[i + 2]);
    }
    EXPECT_GT(colours.size(), 60u) << "a blank or covered screen";

    // The signboard in the party's orange above the roof, in the upper middle.
    EXPECT_GT(count(*image, 700, 700, 1500, 1000, 0xF2, 0x8C, 0x28), 20);
    // The garage's earth round the cut below ground, at the lower left.
    EXPECT_GT(count(*image, 0, 100, 500, 350, 120, 88, 60), 20);
    // The green map button at the bottom right; the unfolded actions beside the calendar.
    EXPECT_TRUE(near(at(*image, 1512, 72), 41, 158, 87, 20));
    EXPECT_TRUE(near(at(*image, 1625, 656), 33, 51, 92, 20)) << "the law button";
}

}  // namespace
