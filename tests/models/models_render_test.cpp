/*
 * Draws a line-up of all the models with the real renderer and checks the colours that reach the
 * screen. The fixture opens an offscreen window, sets up camera and light, and keeps the last
 * frame in pixels. colourAt() then projects a point of a model onto that frame, so render() must
 * run before it, with the camera and the models still where they were.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>

#include "app/sdl_window.h"
#include "engine/core/frame_loop.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/png_image.h"
#include "engine/render/renderer.h"
#include "models/bus.h"
#include "models/car.h"
#include "models/chair.h"
#include "models/desk.h"
#include "models/flag.h"
#include "models/person.h"
#include "models/podium.h"

using namespace engine;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// Draws the models through the real GL backend in an offscreen window.
class ModelsRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Starts from an empty world, so nothing from an earlier test shows up in the picture.
        World::reset();
        std::string error;
        window = vorn::SdlWindow::open(kWidth, kHeight, true, error);
        // Machines without a GL context skip the test instead of failing it. The macro returns
        // from here, so the renderer is installed only when there is a window.
        if (!window) GTEST_SKIP() << "no offscreen GL context here: " << error;
        Renderer::install();
    }
    void TearDown() override {
        // The world goes first, while the window and its GL context still exist for anything its
        // objects have to release. After a skip the window is null and resetting it does nothing.
        World::reset();
        window.reset();
    }

    Camera* addCamera(Vector3 at, Vector3 target) {
        GameObject* node = GameObject::create("Camera");
        node->transform().setPosition(at);
        // The node must already be in position, since the direction to the target is worked out
        // from there.
        node->transform().lookAt(target);
        auto* camera = node->addComponent<Camera>();
        camera->fieldOfView = 40;
        camera->backgroundColor = Color::fromBytes(176, 206, 230);
        GameObject* sun = GameObject::create("Sun");
        sun->transform().setEulerAngles({50, -30, 0});
        sun->addComponent<Light>()->intensity = 0.75f;
        // Strong ambient light keeps faces turned away from the sun from going black, which would
        // defeat the colour checks.
        RenderSettings::setAmbientLight({0.45f, 0.45f, 0.48f, 1});
        return camera;
    }

    static GameObject* place(GameObject* model, Vector3 at, float yaw) {
        // Sets the place within the parent. The models here are built without one, so these are
        // world coordinates.
        model->transform().setLocalPosition(at);
        model->transform().setLocalEulerAngles({0, yaw, 0});
        return model;
    }

    // The screen colour where a point given in a model's own space lands.
    std::array<int, 3> colourAt(const Camera& camera, const GameObject& model, Vector3 local) const {
        const Vector3 screen = camera.worldToScreenPoint(model.transform().transformPoint(local));
        // Clamping keeps the index inside the buffer when a point lands off screen. Such a point
        // then reads an edge pixel, and the colour check fails instead of the program crashing.
        const int x = std::clamp(static_cast<int>(screen.x), 0, kWidth - 1);
        // Screen heights count up from the bottom but the rows of the buffer run down from the
        // top. A height of 0 becomes row 719.
        const int y = std::clamp(kHeight - 1 - static_cast<int>(screen.y), 0, kHeight - 1);
        // Four bytes per pixel, row after row. The fourth, alpha, is left out of the result.
        const std::uint8_t* p = &pixels[(static_cast<size_t>(y) * kWidth + x) * 4];
        return {p[0], p[1], p[2]};
    }

    void render(const std::string& file) {
        FrameLoop::runFrames(1);
        pixels = Renderer::readScreenPixels();
        // Guards the reads in colourAt(), which rely on a full frame of this size.
        ASSERT_EQ(pixels.size(), static_cast<size_t>(kWidth) * kHeight * 4);
        // Kept for a person to look at.
        writePng(std::filesystem::temp_directory_path() / file, PixelImage{kWidth, kHeight, pixels});
    }

    std::unique_ptr<vorn::SdlWindow> window;
    std::vector<std::uint8_t> pixels;
};

TEST_F(ModelsRenderTest, TheLineUpDrawsEveryModelInItsColours) {
    const Color party{0.12f, 0.44f, 0.85f};
    // The camera stands on the +z side and looks back, so a model with a small yaw shows it its
    // front.
    Camera* camera = addCamera({1, 5.5f, 17}, {1, 1.2f, 0});
    models::BusLook look;
    look.body = party;
    look.accent = {0.95f, 0.75f, 0.1f};
    look.signText = "VORN";
    look.engine = models::BusEngine::Racing;
    look.music = models::BusMusic::SpeakerStack;
    look.roof = models::BusRoof::Flags;
    GameObject* bus = place(models::buildBus(nullptr, look), {-7, 0, -2}, 40);
    GameObject* car = place(models::buildCar(nullptr, {{0.8f, 0.1f, 0.1f}}), {-0.5f, 0, -3}, 30);
    GameObject* police = place(models::buildPoliceCar(nullptr), {3.5f, 0, -3}, 30);
    GameObject* guard = place(models::buildGuardCar(nullptr), {7.5f, 0, -3}, 30);
    // The first argument picks one of the crowd's looks, and fixed numbers keep the picture the
    // same from run to run.
    models::PersonLook voter = models::crowdLook(3, {0.9f, 0.15f, 0.15f});
    voter.badge = true;
    voter.badgeColor = party;
    GameObject* person = place(models::buildPerson(nullptr, voter), {-1, 0, 3}, 10);
    models::PersonLook cheering = models::crowdLook(4, {0.95f, 0.8f, 0.1f});
    cheering.arms = models::ArmPose::BothUp;
    place(models::buildPerson(nullptr, cheering), {0, 0, 3.5f}, -10);
    models::PersonLook bearer = models::crowdLook(5, party);
    bearer.carriesFlag = true;
    bearer.flag.primary = party;
    place(models::buildPerson(nullptr, bearer), {1, 0, 3}, 0);
    place(models::buildDesk(nullptr, models::DeskStyle::Classic), {3.5f, 0, 3}, 20);
    place(models::buildChair(nullptr, models::ChairStyle::Office), {3.3f, 0, 2.1f}, 20);
    place(models::buildChair(nullptr, models::ChairStyle::Throne), {5.3f, 0, 3.5f}, -20);
    GameObject* podium = place(models::buildPodium(nullptr, {.front = party, .frontTexture = nullptr}), {7, 0, 3}, -15);
    GameObject* flag = place(models::buildFlag(nullptr, {.primary = {0.9f, 0.15f, 0.15f}, .texture = nullptr}), {9.5f, 0, 2}, -20);
    render("vorn-models.png");

    std::set<std::uint32_t> colours;
    // Samples every 53rd pixel and packs its three channels into one number. As 53 does not divide
    // the width of 1280, the samples fall in different columns from row to row.
    for (size_t i = 0; i < pixels.size(); i += 4 * 53) colours.insert(pixels[i] << 16 | pixels[i + 1] << 8 | pixels[i + 2]);
    EXPECT_GT(colours.size(), 60u) << "not blank";

    // These compare channels with each other instead of with exact values, so shading may darken
    // or lighten the paint. A pixel of 40, 90, 160 passes as bluish, since 160 exceeds 40 + 40 and
    // 90 + 10.
    const auto bluish = [](std::array<int, 3> c) { return c[2] > c[0] + 40 && c[2] > c[1] + 10; };
    const auto reddish = [](std::array<int, 3> c) { return c[0] > c[1] + 60 && c[0] > c[2] + 60; };
    // Points on each model's paint that face the camera: the bus's nose under the windscreen,
    // the cars' bonnets, the voter's chest, the podium's panel, the flag's upper band.
    EXPECT_TRUE(bluish(colourAt(*camera, *bus, {0.4f, 1.15f, 5.5f}))) << "party-blue bus";
    EXPECT_TRUE(reddish(colourAt(*camera, *car, {0, 0.95f, 1.3f}))) << "red car";
    const auto white = colourAt(*camera, *police, {0, 0.95f, 1.3f});
    // The weakest channel decides, so a bright but tinted colour does not pass as white.
    EXPECT_GT(std::min({white[0], white[1], white[2]}), 150) << "white police car";
    const auto dark = colourAt(*camera, *guard, {0, 1.12f, 1.5f});
    // Here the strongest channel decides: all three must stay below 60.
    EXPECT_LT(std::max({dark[0], dark[1], dark[2]}), 60) << "black guard car";
    EXPECT_TRUE(reddish(colourAt(*camera, *person, {0, 1.2f, 0.11f}))) << "red shirt";
    EXPECT_TRUE(bluish(colourAt(*camera, *podium, {0, 0.7f, 0.25f}))) << "party-blue podium front";
    EXPECT_TRUE(reddish(colourAt(*camera, *flag, {0.75f, 2.8f, 0.035f}))) << "red flag";
}

}  // namespace
