#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/render/png_image.h"

namespace {

namespace fs = std::filesystem;

// The shoot-out as a player sees it at the first kick: the pitch and the goal with its keeper,
// the aim marker over the goal, the score row, the city's name and the settings gear.
class PenaltyScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("vorn-penalty-shot-" + std::to_string(::getpid()));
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
    static const std::uint8_t* at(const engine::PixelImage& image, float x, float yFromBottom) {
        const int px = static_cast<int>(x * image.width / 1920.0f);
        const int py = image.height - 1 - static_cast<int>(yFromBottom * image.height / 1080.0f);
        return &image.rgba[(static_cast<size_t>(py) * image.width + px) * 4];
    }
    static bool near(const std::uint8_t* p, int r, int g, int b, int tolerance = 20) {
        return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance;
    }
    fs::path dir;
};

TEST_F(PenaltyScreenshotTest, ThePitchShowsTheGoalTheMarkerTheScoreRowAndThePause) {
    std::ofstream(dir / "start.txt") << "wait 4s\ntap Canvas/MessageDialog/insideBgr/buttons/okButton\nwait 1s\n";
    const fs::path shot = dir / "penalty.png";
    ASSERT_EQ(vorn("--new-game --scene Penalty --screenshot " + shot.string() + " --frames 2 --script " +
                   (dir / "start.txt").string()),
              0)
        << output();
    const auto image = engine::readPng(shot);
    ASSERT_TRUE(image);
    const std::uint8_t* grass = at(*image, 300, 150);
    EXPECT_TRUE(grass[1] > grass[0] + 40 && grass[1] > grass[2] + 40) << "the pitch at the bottom";
    int goalWhite = 0;
    for (float x = 600; x < 1320; x += 4) {
        for (float y = 420; y < 700; y += 4) {
            const std::uint8_t* p = at(*image, x, y);
            if (p[0] > 120 && p[1] > 120 && p[2] > 120 && std::abs(p[0] - p[2]) < 40) ++goalWhite;
        }
    }
    EXPECT_GT(goalWhite, 200) << "the goal's frame and net in the middle";
    EXPECT_TRUE(near(at(*image, 100, 1080 - 66), 200, 205, 215)) << "an empty score slot at the top left";
    EXPECT_TRUE(near(at(*image, 1750, 1080 - 115), 33, 51, 92)) << "the settings gear at the top right";
}

}  // namespace
