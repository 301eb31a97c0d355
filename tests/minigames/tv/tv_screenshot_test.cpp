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

// The debate as a player sees it on air: the studio, the support and time gauges, the answers.
class TvScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("vorn-tv-shot-" + std::to_string(::getpid()));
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
    static bool near(const std::uint8_t* p, int r, int g, int b, int tolerance = 14) {
        return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance;
    }
    fs::path dir;
};

TEST_F(TvScreenshotTest, TheStudioShowsTheGaugesTheAnswersAndTheLeader) {
    std::ofstream(dir / "start.txt") << "wait 3\nwait 12s\ntap Canvas/MessageDialog/insideBgr/buttons/okButton\nwait 3s\n";
    const fs::path shot = dir / "tv.png";
    ASSERT_EQ(vorn("--new-game --scene TV --screenshot " + shot.string() + " --frames 2 --script " +
                   (dir / "start.txt").string()),
              0)
        << output();
    const auto image = engine::readPng(shot);
    ASSERT_TRUE(image);

    std::set<std::uint32_t> colours;
    for (float x = 300; x < 1600; x += 13) {
        for (float y = 250; y < 800; y += 17) {
            const std::uint8_t* p = at(*image, x, y);
            colours.insert(p[0] / 16 << 8 | p[1] / 16 << 4 | p[2] / 16);
        }
    }
    EXPECT_GT(colours.size(), 30u) << "the studio, its people and the leader";
    EXPECT_TRUE(near(at(*image, 600, 1080 - 52), 200, 205, 215)) << "the support gauge's groove at the top";
    EXPECT_TRUE(near(at(*image, 700, 1080 - 132), 255, 199, 41, 30)) << "the show clock's yellow fill under it";
    EXPECT_TRUE(near(at(*image, 960 - 3 * 194 + 97 - 75, 40), 247, 247, 252, 20)) << "the first answer button";
}

}  // namespace
