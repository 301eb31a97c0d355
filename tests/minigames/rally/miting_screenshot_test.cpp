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

// The rally as a player sees it once the start message is closed: the square with the convoy
// and the crowd, the success bar, the teleprompter, the hint and pause buttons.
class MitingScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("vorn-meeting-shot-" + std::to_string(::getpid()));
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

TEST_F(MitingScreenshotTest, TheSquareShowsTheCrowdTheBarThePrompterAndTheButtons) {
    std::ofstream(dir / "start.txt") << "wait 3\ntap Canvas/MessageDialog/insideBgr/buttons/okButton\nwait 2s\n";
    const fs::path shot = dir / "meeting.png";
    ASSERT_EQ(vorn("--new-game --scene Meeting --screenshot " + shot.string() + " --frames 2 --script " +
                   (dir / "start.txt").string()),
              0)
        << output();
    const auto image = engine::readPng(shot);
    ASSERT_TRUE(image);

    // The middle of the screen holds the convoy and the crowd: many colours, not just paving and sky.
    std::set<std::uint32_t> colours;
    for (float x = 500; x < 1500; x += 13) {
        for (float y = 250; y < 800; y += 17) {
            const std::uint8_t* p = at(*image, x, y);
            colours.insert(p[0] / 16 << 8 | p[1] / 16 << 4 | p[2] / 16);
        }
    }
    EXPECT_GT(colours.size(), 40u) << "people and buses in the square";

    EXPECT_TRUE(near(at(*image, 600, 1080 - 56), 200, 205, 215)) << "the success bar's groove at the top";
    const std::uint8_t* prompter = at(*image, 1750, 600);
    EXPECT_LT(prompter[0] + prompter[1] + prompter[2], 200) << "the dark teleprompter at the right";
    const std::uint8_t* hint = at(*image, 1630, 50);
    EXPECT_TRUE(hint[1] > hint[0] + 20 && hint[1] > hint[2]) << "the green hint button under it (dimmed until the row is up)";
    EXPECT_TRUE(near(at(*image, 1462, 1080 - 85), 33, 51, 92, 20)) << "the settings gear left of the prompter";
}

}  // namespace
