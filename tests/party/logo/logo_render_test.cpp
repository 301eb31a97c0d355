// The generated pictures as the GPU draws them: read back, the same design gives the same
// pixels and another design other pixels, and the colours land where the design puts them.
#include <gtest/gtest.h>

#include <memory>

#include "app/sdl_window.h"
#include "engine/core/frame_loop.h"
#include "engine/ui/ui_system.h"
#include "party/logo/custom_texture_generator.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "tests/support/screen_fixture.h"

namespace vorn::test {
namespace {

// Raw RGBA bytes read back from the textures, four per pixel. A failed generate() hands back three
// empty vectors, so a test has to check a size or empty() before it indexes into them or trusts a
// comparison.
struct Pictures {
    std::vector<std::uint8_t> logo;
    std::vector<std::uint8_t> flag;
    std::vector<std::uint8_t> bus;
};

class LogoRenderTest : public ScreenTest {
protected:
    // Pixels can only be read back with a GL context, so a machine without one skips instead of
    // failing. GoogleTest still calls TearDown after a skip here, with window left null.
    void SetUp() override {
        ScreenTest::SetUp();
        std::string error;
        window = SdlWindow::open(320, 240, true, error);
        if (!window) GTEST_SKIP() << "no offscreen GL context here: " << error;
    }
    // The base fixture tears down while the window still stands. Resetting the window first would
    // take the GL context away from anything released there.
    void TearDown() override {
        ScreenTest::TearDown();
        window.reset();
    }
    // Starts from a cleared game so that nothing of the previous design carries over, then writes
    // the three choices a design is made of here and steps the frame loop until the generator
    // calls back.
    static Pictures generate(int logo, int background, int logoColour) {
        CurrentGame::clearAll();
        CurrentGame::setPartyShortName("YUP");
        CurrentGame::setPartySlotData("logo", logo);
        CurrentGame::setPartySlotData("colorBgr", background);
        CurrentGame::setPartySlotData("colorLogo", logoColour);
        bool done = false;
        CustomTextureGenerator::generate([&] { done = true; });
        engine::FrameLoop::runUntil([&] { return done; }, 60);
        EXPECT_TRUE(done);
        // EXPECT_TRUE does not stop this function, so the missing pieces are checked again before
        // they are dereferenced. The empty result then trips the size checks in the tests.
        if (!done || !CurrentGame::partyLogo || !CurrentGame::partyFlagTexture || CurrentGame::customBusTextures.empty()) return {};
        return {CurrentGame::partyLogo->texture->pixels(), CurrentGame::partyFlagTexture->pixels(),
                CurrentGame::customBusTextures[0]->pixels()};
    }
    // Rows are stored one after another, four bytes to a pixel. With width 512, pixel (256, 12)
    // starts at (12 * 512 + 256) * 4 = 25600. The caller keeps x and y inside the picture.
    static const std::uint8_t* at(const std::vector<std::uint8_t>& rgba, int width, int x, int y) {
        return &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    }
    // Allows three steps per channel for rounding on the GPU. A channel of 0.5 becomes 128, so
    // bytes from 125 to 131 pass. Alpha is not looked at, which is why the tests check it
    // separately.
    static bool near(const std::uint8_t* p, engine::Color c) {
        auto close = [](std::uint8_t v, float f) { return std::abs(static_cast<int>(v) - static_cast<int>(f * 255.0f + 0.5f)) <= 3; };
        return close(p[0], c.r) && close(p[1], c.g) && close(p[2], c.b);
    }
    // Counts pixels, not bytes, and stops at the end of the shorter picture. Two empty pictures
    // therefore count as equal.
    static int differing(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
        int count = 0;
        for (std::size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4) {
            if (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2] || a[i + 3] != b[i + 3]) ++count;
        }
        return count;
    }
    std::unique_ptr<SdlWindow> window;
};

TEST_F(LogoRenderTest, TheSameDesignGivesTheSamePicturesAndAnotherDesignOthers) {
    const Pictures first = generate(3, 2, 0);
    const Pictures again = generate(3, 2, 0);
    const Pictures other = generate(7, 6, 4);
    // These sizes come first because differing() gives 0 for empty pictures, which would let the
    // equality checks below pass on nothing.
    ASSERT_EQ(first.logo.size(), 512u * 512u * 4u);
    ASSERT_EQ(first.flag.size(), 1024u * 1024u * 4u);
    EXPECT_EQ(differing(first.logo, again.logo), 0);
    EXPECT_EQ(differing(first.flag, again.flag), 0);
    EXPECT_EQ(differing(first.bus, again.bus), 0);
    // Another design has to change more than a quarter of the picture, 65536 pixels of the logo,
    // so a few stray pixels do not count as a difference.
    EXPECT_GT(differing(first.logo, other.logo), 512 * 512 / 4);
    EXPECT_GT(differing(first.flag, other.flag), 1024 * 1024 / 4);
    EXPECT_GT(differing(first.bus, other.bus), 1024 * 1024 / 4);
}

TEST_F(LogoRenderTest, TheColoursLandWhereTheDesignPutsThem) {
    const JsonNode colours = ContentsData::json()["custom-party-colors"];
    const Pictures shot = generate(0, 2, 0);
    ASSERT_FALSE(shot.logo.empty());
    // The logo is a disc on nothing: its corner is clear, the rim of the disc the background.
    EXPECT_EQ(at(shot.logo, 512, 4, 4)[3], 0);
    // Pixel (256, 12) lies on the vertical middle line, twelve rows from the edge, so it hits the
    // rim of the disc and not the logo in its centre. Index 2 is the background passed to
    // generate().
    EXPECT_TRUE(near(at(shot.logo, 512, 256, 12), colours[2].color()));
    EXPECT_EQ(at(shot.logo, 512, 256, 12)[3], 255);
    // The flag is opaque, its corner the background colour.
    EXPECT_TRUE(near(at(shot.flag, 1024, 10, 10), colours[2].color()));
    EXPECT_EQ(at(shot.flag, 1024, 10, 10)[3], 255);
}

}  // namespace
}  // namespace vorn::test
