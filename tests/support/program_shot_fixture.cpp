/*
 * Runs the built program through the shell and gives tests its exit code, its output and its
 * picture. The files of a run lie in one temporary folder: the data dir, the script, the captured
 * output and the screenshot. The sampling helpers then read single pixels from the loaded image
 * instead of comparing whole pictures.
 */
#include "tests/support/program_shot_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

namespace vorn::test {

namespace fs = std::filesystem;

void ProgramShotTest::SetUp() {
    std::string suite = ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name();
    // A parameterised suite is named "Prefix/Suite": one folder, not a folder in another.
    std::replace(suite.begin(), suite.end(), '/', '-');
    // The process id keeps test processes running side by side apart. Cases of one suite in the
    // same process share the name, so the folder is emptied before each.
    dir = fs::temp_directory_path() / ("vorn-" + suite + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
}

void ProgramShotTest::TearDown() { fs::remove_all(dir); }

int ProgramShotTest::vorn(const std::string& arguments, const std::string& script) {
    std::string command = std::string("SDL_VIDEODRIVER=offscreen ") + VORN_BINARY_DIR + "/app/vorn --data-dir " +
                          (dir / "data").string() + " " + arguments;
    if (!script.empty()) {
        // The unnamed stream is closed at the end of this statement, so the script is fully
        // written before the program starts.
        std::ofstream(dir / "steps.txt") << script;
        command += " --script " + (dir / "steps.txt").string();
    }
    command += " > " + (dir / "out.txt").string() + " 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ProgramShotTest::output() const {
    std::ifstream in(dir / "out.txt");
    return {std::istreambuf_iterator<char>(in), {}};
}

std::optional<engine::PixelImage> ProgramShotTest::screenshot(const std::string& arguments, const std::string& script) {
    const fs::path shot = dir / "shot.png";
    // A case may take several screenshots, and no save from an earlier run may show in the next.
    fs::remove_all(dir / "data");
    EXPECT_EQ(vorn(arguments + " --screenshot " + shot.string(), script), 0) << output();
    return engine::readPng(shot);
}

// Scales canvas units to the image and flips y, since image rows count from the top. In a 960x540
// image, (960, 270) becomes column 480 and row 540 - 1 - 135 = 404. There is no bounds check: x
// must lie in 0 to below 1920, and y in 0 to below 1080.
const std::uint8_t* ProgramShotTest::at(const engine::PixelImage& image, float x, float yFromBottom) {
    const int px = static_cast<int>(x * image.width / 1920.0f);
    const int py = image.height - 1 - static_cast<int>(yFromBottom * image.height / 1080.0f);
    return &image.rgba[(static_cast<size_t>(py) * image.width + px) * 4];
}

// The tolerance is inclusive and alpha is not compared: with 14, a channel of 100 accepts 86 to
// 114.
bool ProgramShotTest::near(const std::uint8_t* p, int r, int g, int b, int tolerance) {
    return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance;
}

std::size_t ProgramShotTest::distinctColours(const engine::PixelImage& image) {
    std::set<std::uint32_t> colours;
    // The step is a multiple of 4, so i stays on the first byte of a pixel.
    for (size_t i = 0; i < image.rgba.size(); i += 4 * 97) {
        colours.insert(image.rgba[i] << 16 | image.rgba[i + 1] << 8 | image.rgba[i + 2]);
    }
    return colours.size();
}

std::size_t ProgramShotTest::coarseColours(const engine::PixelImage& image, float x0, float y0, float x1, float y1,
                                           float stepX, float stepY) {
    std::set<std::uint32_t> colours;
    for (float x = x0; x < x1; x += stepX) {
        for (float y = y0; y < y1; y += stepY) {
            const std::uint8_t* p = at(image, x, y);
            // Dividing by 16 puts 192 to 207 on the same level 12, and each level fills four bits
            // of the key.
            colours.insert(p[0] / 16 << 8 | p[1] / 16 << 4 | p[2] / 16);
        }
    }
    return colours.size();
}

std::pair<int, int> ProgramShotTest::scan(const engine::PixelImage& image, float x0, float y0, float x1, float y1,
                                          float step, const std::function<bool(const std::uint8_t*)>& test) {
    int hits = 0;
    std::set<std::uint32_t> colours;
    // The upper edges are left out, and the step must be above 0 for the loops to end. Hits count
    // samples, not pixels: in a small image several samples can fall on one pixel.
    for (float y = y0; y < y1; y += step) {
        for (float x = x0; x < x1; x += step) {
            const std::uint8_t* p = at(image, x, y);
            if (test(p)) ++hits;
            colours.insert(p[0] << 16 | p[1] << 8 | p[2]);
        }
    }
    return {hits, static_cast<int>(colours.size())};
}

}  // namespace vorn::test
