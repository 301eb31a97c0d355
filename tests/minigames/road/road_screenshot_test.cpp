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

// A road screen as a player sees it once the drive has begun: the road from behind the bus
// with traffic ahead, the gauges across the top, the steering at the left, gas and brake at
// the right.
class RoadScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("vorn-road-shot-" + std::to_string(::getpid()));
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
    // A pixel at canvas units (1920x1080, y from the bottom).
    static const std::uint8_t* at(const engine::PixelImage& image, float x, float yFromBottom) {
        const int px = static_cast<int>(x * image.width / 1920.0f);
        const int py = image.height - 1 - static_cast<int>(yFromBottom * image.height / 1080.0f);
        return &image.rgba[(static_cast<size_t>(py) * image.width + px) * 4];
    }
    fs::path dir;
};

TEST_F(RoadScreenshotTest, TheDriveShowsTheRoadTheBusTheGaugesAndTheControls) {
    const fs::path shot = dir / "road.png";
    ASSERT_EQ(vorn("--new-game --scene Road1 --screenshot " + shot.string() + " --frames 300"), 0) << output();
    const auto image = engine::readPng(shot);
    ASSERT_TRUE(image);
    // The bus and the road before it: many colours in the middle, not one flat picture.
    std::set<std::uint32_t> colours;
    for (float x = 600; x < 1320; x += 11) {
        for (float y = 300; y < 800; y += 13) {
            const std::uint8_t* p = at(*image, x, y);
            colours.insert(p[0] / 16 << 8 | p[1] / 16 << 4 | p[2] / 16);
        }
    }
    EXPECT_GT(colours.size(), 15u) << "the bus on the road";
    const std::uint8_t* road = at(*image, 960, 150);
    EXPECT_TRUE(road[0] < 110 && std::abs(road[0] - road[2]) < 30) << "asphalt under the bus";
    const std::uint8_t* health = at(*image, 950, 1031);
    EXPECT_TRUE(health[0] > 170 && health[1] < 110) << "the full red health gauge at the top";
    const std::uint8_t* gas = at(*image, 1770, 190);
    EXPECT_TRUE(gas[1] > gas[0] + 60 && gas[1] > gas[2]) << "the green gas pedal at the bottom right";
    const std::uint8_t* brake = at(*image, 1520, 130);
    EXPECT_TRUE(brake[0] > brake[1] + 80) << "the red brake beside it";
    const std::uint8_t* wheel = at(*image, 320, 150);
    EXPECT_TRUE(wheel[2] > wheel[0] + 20) << "the steering wheel at the bottom left";
}

}  // namespace
