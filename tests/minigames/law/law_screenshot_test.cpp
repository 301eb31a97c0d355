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

// The law vote as a player sees it once the fight runs: the chamber with the vice president
// before the podium, the clock at the top, the law text at the bottom between the punch and
// duck buttons.
class LawScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("vorn-law-shot-" + std::to_string(::getpid()));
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
    static bool near(const std::uint8_t* p, int r, int g, int b, int tolerance = 16) {
        return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance;
    }
    fs::path dir;
};

TEST_F(LawScreenshotTest, TheChamberShowsTheFighterTheClockTheLawTextAndTheButtons) {
    std::ofstream(dir / "start.txt") << "wait 9s\n"
                                        "tap Canvas/LawSelectDialog/insideBgr/selectionRoot/LawSelectionItem0\n"
                                        "tap Canvas/LawSelectDialog/insideBgr/startButton\n"
                                        "wait 4s\n"
                                        "tap Canvas/MessageDialog/insideBgr/buttons/okButton\n"
                                        "wait 1s\n";
    const fs::path shot = dir / "law.png";
    ASSERT_EQ(vorn("--new-game --scene Law --screenshot " + shot.string() + " --frames 2 --script " +
                   (dir / "start.txt").string()),
              0)
        << output();
    const auto image = engine::readPng(shot);
    ASSERT_TRUE(image);

    // The middle holds the chamber: carpet, podium, flags and people, not one flat colour.
    std::set<std::uint32_t> colours;
    for (float x = 500; x < 1500; x += 13) {
        for (float y = 350; y < 900; y += 17) {
            const std::uint8_t* p = at(*image, x, y);
            colours.insert(p[0] / 16 << 8 | p[1] / 16 << 4 | p[2] / 16);
        }
    }
    EXPECT_GT(colours.size(), 15u) << "the chamber and its people";
    const std::uint8_t* clock = at(*image, 700, 1080 - 56);
    EXPECT_TRUE(clock[1] > clock[0] + 40 && clock[1] > clock[2]) << "the green clock gauge at the top";
    EXPECT_TRUE(near(at(*image, 620, 60), 247, 247, 252, 24)) << "the light law text panel at the bottom";
    const std::uint8_t* left = at(*image, 60, 60);
    EXPECT_TRUE(left[0] > left[1] + 60) << "the red left button";
    const std::uint8_t* right = at(*image, 1860, 60);
    EXPECT_TRUE(right[0] > right[1] + 60) << "the red right button";
    EXPECT_TRUE(near(at(*image, 300, 60), 33, 51, 92, 24)) << "the duck button beside the left one";
}

}  // namespace
