#pragma once
// The game program itself rendering offscreen: each case gets a temporary folder with its own
// data dir, runs `vorn` there with SDL's offscreen driver (or headless), and reads the PNG it
// wrote or the script's answers. Pixels
// are addressed in 1920x1080 canvas units from the bottom left, whatever the window size.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "engine/render/png_image.h"

namespace vorn::test {

class ProgramShotTest : public ::testing::Test {
protected:
    // `tolerance` is how far each channel may stray for `near` without one.
    explicit ProgramShotTest(int tolerance = 14) : tolerance_(tolerance) {}

    void SetUp() override;
    void TearDown() override;

    // Runs `vorn --data-dir DIR/data ARGUMENTS` offscreen, driven by `script` when it is not
    // empty; its output goes to `output()`. Its exit code (0 when it exits cleanly), -1 when
    // it did not exit by itself.
    int vorn(const std::string& arguments, const std::string& script = {});
    std::string output() const;
    // `vorn ARGUMENTS --screenshot FILE` on a fresh data dir, driven by `script` when it is not
    // empty; fails the case when the program does not exit cleanly.
    std::optional<engine::PixelImage> screenshot(const std::string& arguments, const std::string& script = {});

    static const std::uint8_t* at(const engine::PixelImage& image, float x, float yFromBottom);
    bool near(const std::uint8_t* p, int r, int g, int b) const { return near(p, r, g, b, tolerance_); }
    static bool near(const std::uint8_t* p, int r, int g, int b, int tolerance);
    // Distinct colours over the whole image, every 97th pixel: a blank or covered screen has few.
    static std::size_t distinctColours(const engine::PixelImage& image);
    // Distinct colours in a box sampled every `stepX` by `stepY` units, each channel cut to 16
    // levels so that shading alone does not count.
    static std::size_t coarseColours(const engine::PixelImage& image, float x0, float y0, float x1, float y1, float stepX,
                                     float stepY);
    // A box sampled every `step` units: how many samples pass `test`, and how many distinct
    // colours the samples hold.
    static std::pair<int, int> scan(const engine::PixelImage& image, float x0, float y0, float x1, float y1, float step,
                                    const std::function<bool(const std::uint8_t*)>& test);

    std::filesystem::path dir;

private:
    int tolerance_;
};

}  // namespace vorn::test
