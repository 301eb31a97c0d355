// The board as a player sees it: the game program renders it offscreen on a fresh game, and
// the pixels where the layout puts the gauges, the hint and the hall are checked.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <unistd.h>

#include "engine/render/png_image.h"

namespace {

namespace fs = std::filesystem;

class BoardScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("vorn-board-shot-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::optional<engine::PixelImage> shoot(const std::string& size, const std::string& script = {}) {
        const fs::path shot = dir / "shot.png";
        std::string arguments = "--new-game --scene Board --size " + size + " --frames 30 --screenshot " + shot.string();
        if (!script.empty()) {
            std::ofstream(dir / "steps.txt") << script;
            arguments += " --script " + (dir / "steps.txt").string();
        }
        fs::remove_all(dir / "data");
        const std::string command = std::string("SDL_VIDEODRIVER=offscreen ") + VORN_BINARY_DIR + "/app/vorn --data-dir " +
                                    (dir / "data").string() + " " + arguments + " > " + (dir / "out.txt").string() + " 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << output();
        return engine::readPng(shot);
    }
    std::string output() const {
        std::ifstream in(dir / "out.txt");
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // A point in 1920x1080 canvas units, y from the bottom.
    static const std::uint8_t* at(const engine::PixelImage& image, float x, float yFromBottom) {
        const int px = static_cast<int>(x * image.width / 1920.0f);
        const int py = image.height - 1 - static_cast<int>(yFromBottom * image.height / 1080.0f);
        return &image.rgba[(static_cast<size_t>(py) * image.width + px) * 4];
    }
    static bool near(const std::uint8_t* p, int r, int g, int b, int tolerance = 14) {
        return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance;
    }
    static std::pair<int, int> scan(const engine::PixelImage& image, float x0, float y0, float x1, float y1,
                                    const std::function<bool(const std::uint8_t*)>& test) {
        int hits = 0;
        std::set<std::uint32_t> colours;
        for (float y = y0; y < y1; y += 3) {
            for (float x = x0; x < x1; x += 3) {
                const std::uint8_t* p = at(image, x, y);
                if (test(p)) ++hits;
                colours.insert(p[0] << 16 | p[1] << 8 | p[2]);
            }
        }
        return {hits, static_cast<int>(colours.size())};
    }
    fs::path dir;
};

// The gauges' tracks sit 15 units above the bottom edge of the 130 units high top panel; the
// time gauge is the right one, 300 units right of the centre, 520 wide.
constexpr float kGaugeY = 1080 - 20 - 130 + 15 + 30;
constexpr float kTimeX = 960 + 300;
constexpr float kScoreX = 960 - 300;

TEST_F(BoardScreenshotTest, TheHallTheGaugesAndTheHintShowAtBothSizes) {
    for (const char* size : {"1280x720", "1920x1080"}) {
        SCOPED_TRACE(size);
        const auto image = shoot(size);
        ASSERT_TRUE(image);
        EXPECT_TRUE(near(at(*image, kTimeX, kGaugeY), 255, 199, 41)) << "a full time gauge";
        EXPECT_TRUE(near(at(*image, kScoreX - 200, kGaugeY), 200, 205, 215)) << "an empty score gauge";
        // The panels are a dark glass over the hall.
        EXPECT_TRUE(near(at(*image, 960, 1080 - 30), 33, 36, 52, 10)) << "the gauges' panel";
        EXPECT_TRUE(near(at(*image, 325, 100), 33, 36, 52, 10)) << "the hint panel";
        // The hall: many colours where the members sit.
        EXPECT_GT(scan(*image, 500, 350, 1400, 700, [](const std::uint8_t*) { return true; }).second, 150);
    }
}

TEST_F(BoardScreenshotTest, DuringTheMeetingTheTimeRunsDownAndMembersStandWithTheirSigns) {
    const auto image = shoot("1280x720", "wait 4s\ntap Canvas/MessageDialog/insideBgr/buttons/okButton\nwait 7s\n");
    ASSERT_TRUE(image);
    EXPECT_TRUE(near(at(*image, kTimeX - 240, kGaugeY), 255, 199, 41));
    EXPECT_TRUE(near(at(*image, kTimeX + 250, kGaugeY), 200, 205, 215)) << "the time gauge has run down";
    EXPECT_FALSE(near(at(*image, 325, 100), 33, 36, 52, 10)) << "the hint hides while the meeting runs";
    // Exclamation marks are red, rosettes green, both unlit.
    const auto signs = scan(*image, 300, 300, 1700, 900, [](const std::uint8_t* p) {
        const bool red = std::abs(p[0] - 228) < 12 && p[1] < 60 && p[2] < 60;
        const bool green = std::abs(p[0] - 41) < 12 && std::abs(p[1] - 158) < 12 && std::abs(p[2] - 87) < 12;
        return red || green;
    });
    EXPECT_GT(signs.first, 10);
}

}  // namespace
