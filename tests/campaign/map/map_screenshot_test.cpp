// The map as a player sees it: the program renders it offscreen on a fresh game.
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

class MapScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("vorn-map-shot-" + std::to_string(::getpid()));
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
    static bool near(const std::uint8_t* p, int r, int g, int b, int tolerance = 16) {
        return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance;
    }
    fs::path dir;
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
        std::set<std::uint32_t> colours;
        for (size_t i = 0; i < image->rgba.size(); i += 4 * 97) {
            colours.insert(image->rgba[i] << 16 | image->rgba[i + 1] << 8 | image->rgba[i + 2]);
        }
        EXPECT_GT(colours.size(), 50u) << "not blank";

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

}  // namespace
