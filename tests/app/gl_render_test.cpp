/*
 * Draws small scenes through the GL renderer and checks the colours read back, then loads a heavy
 * scene again and again to see that memory stays level. The tests build their objects in the
 * global World, step the frame loop by hand and read either a render texture or the screen. The
 * window must be open before anything is drawn, since it brings the GL context; where none can be
 * had, the tests are skipped. World is reset before and after each test because they share it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include <unistd.h>

#include "app/sdl_window.h"
#include "engine/core/frame_loop.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_system.h"

using namespace engine;

namespace {

// Draws through the real GL backend in an offscreen window.
class GlRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::reset();
        std::string error;
        window = vorn::SdlWindow::open(320, 240, true, error);
        if (!window) GTEST_SKIP() << "no offscreen GL context here: " << error;
        UiSystem::install();
    }
    // The world goes first, while the window and its GL context still exist. This also runs after
    // a skip, when the window is null.
    void TearDown() override {
        World::reset();
        window.reset();
    }
    // Points at the four RGBA bytes of one pixel, with rows stored from the top. In a 64-wide
    // image, pixel (1, 1) starts at byte (64 + 1) * 4 = 260. The caller keeps x and y inside the
    // image and the vector alive while it reads.
    static const std::uint8_t* pixel(const std::vector<std::uint8_t>& rgba, int width, int x, int yFromTop) {
        return &rgba[(static_cast<size_t>(yFromTop) * width + x) * 4];
    }
    std::unique_ptr<vorn::SdlWindow> window;
};

TEST_F(GlRenderTest, CameraDrawsIntoARenderTextureThatReadsBack) {
    auto target = RenderTexture::create(64, 64);
    GameObject* cam = GameObject::create("camera");
    cam->transform().setPosition({0, 0, -5});
    auto* camera = cam->addComponent<Camera>();
    camera->targetTexture = target;
    camera->backgroundColor = Color::fromBytes(0, 0, 255);
    // Unlit, because the scene has no light and the test expects the exact red that was set.
    Material unlit;
    unlit.color = Color::fromBytes(255, 0, 0);
    unlit.lit = false;
    GameObject::create("box")->addComponent<MeshRenderer>(Mesh::create(Primitives::box()), unlit);
    FrameLoop::runFrames(1);
    const auto pixels = target->readPixels();
    ASSERT_EQ(pixels.size(), 64u * 64u * 4u);
    const auto* centre = pixel(pixels, 64, 32, 32);
    EXPECT_EQ(centre[0], 255);
    EXPECT_EQ(centre[2], 0);
    const auto* corner = pixel(pixels, 64, 1, 1);
    EXPECT_EQ(corner[0], 0);
    EXPECT_EQ(corner[2], 255);
}

TEST_F(GlRenderTest, LightShadesFacesAndTheCanvasDrawsOverTheScene) {
    GameObject* cam = GameObject::create("camera");
    cam->transform().setPosition({0, 0, -5});
    cam->addComponent<Camera>()->backgroundColor = Color::black();
    GameObject* sun = GameObject::create("sun");
    sun->transform().setEulerAngles({0, 0, 0});  // shining along +z, from behind the camera
    sun->addComponent<Light>();
    RenderSettings::setAmbientLight({0.2f, 0.2f, 0.2f, 1});
    Material lit;
    lit.color = Color::white();
    GameObject::create("box")->addComponent<MeshRenderer>(Mesh::create(Primitives::box({2, 2, 2})), lit);
    GameObject* canvas = UiFactory::canvas("Canvas");
    GameObject* corner = UiFactory::image(*canvas, "corner", Color::green());
    UiFactory::rect(*corner).place({0, 1}, {300, 300}, {0, 0}, {0, 1});  // top-left 50x50 pixels at 320x240
    FrameLoop::runFrames(1);
    const auto pixels = Renderer::readScreenPixels();
    // The face toward the camera takes the light head on.
    EXPECT_EQ(pixel(pixels, 320, 160, 120)[0], 255);
    // Full green without red rules out both the white box, which has red, and the black
    // background, which has no green.
    const auto* ui = pixel(pixels, 320, 10, 10);
    EXPECT_EQ(ui[1], 255);
    EXPECT_EQ(ui[0], 0);

    sun->transform().setEulerAngles({0, 180, 0});  // from behind the box: that face gets ambient only
    FrameLoop::runFrames(1);
    // White under an ambient light of 0.2 gives 0.2 * 255 = 51, with 3 allowed for rounding.
    EXPECT_NEAR(pixel(Renderer::readScreenPixels(), 320, 160, 120)[0], 51, 3);
}

// The second number in statm is the count of resident pages, so 25600 pages of 4096 bytes give 100
// MB. If the file cannot be read, the result is 0.
double residentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Hundreds of separate blended draws: each replaces the instance buffer's
// storage, and rasterising them takes a software GPU longer than issuing them.
void buildCrowdScene() {
    GameObject* cam = GameObject::create("camera");
    cam->transform().setPosition({0, 0, -10});
    cam->addComponent<Camera>()->backgroundColor = Color::black();
    Material glass;
    glass.color = {0.8f, 0.4f, 0.2f, 0.3f};
    for (int i = 0; i < 400; ++i) {
        GameObject* box = GameObject::create("box");
        // A grid of 20 by 20: x runs from -5 to 4.5 and y from -3 to 2.7. The boxes are 1.5 wide
        // but only 0.5 apart, so they overlap and many layers are blended.
        box->transform().setPosition({static_cast<float>(i % 20) * 0.5f - 5.0f, static_cast<float>(i / 20) * 0.3f - 3.0f, 0});
        box->addComponent<MeshRenderer>(Mesh::create(Primitives::box({1.5f, 1, 1})), glass);
    }
}

TEST(GlSceneLoadMemoryTest, RepeatedLoadsOfADrawnSceneKeepMemoryLevel) {
    World::reset();
    std::string error;
    auto window = vorn::SdlWindow::open(1280, 720, true, error);
    if (!window) GTEST_SKIP() << "no offscreen GL context here: " << error;
    Renderer::install();
    SceneRegistry::add("Crowd", buildCrowdScene);
    // A failed ASSERT leaves only this lambda, not the test. Each load is followed by ten drawn
    // and presented frames.
    auto load = [&](int times) {
        for (int i = 0; i < times; ++i) {
            ASSERT_TRUE(SceneManager::loadNow("Crowd"));
            for (int f = 0; f < 10; ++f) {
                FrameLoop::step(1.0f / 60.0f);
                window->present();
            }
        }
    };
    // Three loads come before the first measurement, so that memory taken once and kept does not
    // count as growth.
    load(3);
    // At least one draw for each of the 400 boxes; without this check, a scene that drew nothing
    // would pass the memory test.
    ASSERT_GE(Renderer::lastFrameStats().drawCalls, 400);
    const double settled = residentMegabytes();
    load(10);
    // A renderer that lets frames pile up grew by hundreds of megabytes here.
    EXPECT_LT(residentMegabytes() - settled, 40.0) << "settled at " << settled;
    SceneRegistry::remove("Crowd");
    // The window is a local and closes after this, so the world is again emptied while the context
    // exists.
    World::reset();
}

}  // namespace
