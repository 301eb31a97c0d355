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

class ScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("vorn-shot-" + std::to_string(::getpid()));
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
    // The pixel at a point given in 1920x1080 canvas units, on a 1280x720 screenshot.
    static const std::uint8_t* at(const engine::PixelImage& image, float x, float yFromBottom) {
        const int px = static_cast<int>(x * image.width / 1920.0f);
        const int py = image.height - 1 - static_cast<int>(yFromBottom * image.height / 1080.0f);
        return &image.rgba[(static_cast<size_t>(py) * image.width + px) * 4];
    }
    static bool near(const std::uint8_t* p, int r, int g, int b, int tolerance = 12) {
        return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance;
    }
    fs::path dir;
};

TEST_F(ScreenshotTest, GalleryQuestionShowsTheDialogColoursWhereTheLayoutPutsThem) {
    std::ofstream(dir / "ask.txt") << "tap Canvas/Screen/buttons/askButton\nwait 30\n";
    const fs::path shot = dir / "gallery.png";
    ASSERT_EQ(vorn("--scene Gallery --screenshot " + shot.string() + " --frames 5 --script " + (dir / "ask.txt").string()), 0)
        << output();
    const auto image = engine::readPng(shot);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width, 1280);
    ASSERT_EQ(image->height, 720);

    // Not blank: many distinct colours.
    std::set<std::uint32_t> colours;
    for (size_t i = 0; i < image->rgba.size(); i += 4 * 97) {
        colours.insert(image->rgba[i] << 16 | image->rgba[i + 1] << 8 | image->rgba[i + 2]);
    }
    EXPECT_GT(colours.size(), 50u);

    // The panel (1040x580, centred) is near white; OK and Cancel sit in its bottom row,
    // 340x104 each, 48 apart, their centres 44 + 52 units above the panel's bottom edge.
    const float panelBottom = 540 - 290;
    EXPECT_TRUE(near(at(*image, 960, 700), 247, 247, 252)) << "panel face";
    EXPECT_TRUE(near(at(*image, 960 + 24 + 170 + 60, panelBottom + 96 + 30), 41, 158, 87)) << "OK green";
    EXPECT_TRUE(near(at(*image, 960 - 24 - 170 - 60, panelBottom + 96 + 30), 214, 64, 61)) << "Cancel red";
    // Outside the panel the backdrop dims the bright sky (blue 214 undimmed).
    const std::uint8_t* sky = at(*image, 960, 880);
    EXPECT_LT(sky[2], 150);
}

TEST_F(ScreenshotTest, GalleryFrameShowsTheCounterAndTheCalendarInTheirCornersAtBothSizes) {
    for (const char* size : {"1280x720", "1920x1080"}) {
        SCOPED_TRACE(size);
        const fs::path shot = dir / "frame.png";
        ASSERT_EQ(vorn(std::string("--scene Gallery --size ") + size + " --screenshot " + shot.string() + " --frames 3"), 0) << output();
        const auto image = engine::readPng(shot);
        ASSERT_TRUE(image);
        // Counter halves at the top left, 20 units in, 80 high; the calendar's panel at the top right.
        EXPECT_TRUE(near(at(*image, 50, 1080 - 65), 242, 189, 31)) << "gold half";
        EXPECT_TRUE(near(at(*image, 550, 1080 - 65), 41, 158, 87)) << "budget half";
        EXPECT_TRUE(near(at(*image, 1880, 1080 - 170), 247, 247, 252)) << "calendar panel";
        EXPECT_TRUE(near(at(*image, 960, 700), 120, 164, 214, 30)) << "the sky of the scene between them";
    }
}

TEST_F(ScreenshotTest, BadArgumentsAndUnknownScenesExitNonZero) {
    EXPECT_NE(vorn("--frames many"), 0);
    EXPECT_NE(vorn("--headless --scene Nowhere"), 0);
    EXPECT_NE(output().find("Nowhere"), std::string::npos);
}

}  // namespace
