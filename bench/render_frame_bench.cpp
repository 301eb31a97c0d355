// Frame time of a busy scene (500 lit primitives, 200 UI elements), rendered offscreen at
// 1280x720 with the GL renderer, against the 16.7 ms budget of 60 fps; and the same scene
// with 4500 more shapes out of view, against it, since what is off screen is not drawn.
// The screens' own rows are in scene_frame_bench.cpp.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/sdl_window.h"
#include "engine/core/frame_loop.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_system.h"

namespace {

// Times whole frames, step and present, of two scenes that differ only in shapes placed outside
// the view. Each benchmark registers its builder under a name, loads it and hands over to
// runFrames, which warms up, measures, reads the renderer's counters and empties the world. Both
// share one window, opened on first use, and window() has to come first because it also installs
// the UI system.
constexpr double kBudgetMs = 1000.0 / 60.0;

vorn::SdlWindow* window() {
    // Opened once per process. A failed open is kept as null too, so every later call returns null
    // and the benchmarks skip.
    static std::unique_ptr<vorn::SdlWindow> w = [] {
        std::string error;
        auto opened = vorn::SdlWindow::open(1280, 720, true, error);
        if (!opened) std::fprintf(stderr, "no offscreen GL window: %s\n", error.c_str());
        engine::UiSystem::install();
        return opened;
    }();
    return w.get();
}

void buildBusyScene() {
    using namespace engine;
    GameObject* camera = GameObject::create("camera");
    camera->transform().setPosition({0, 12, -40});
    camera->transform().lookAt({0, 0, 0});
    camera->addComponent<Camera>();
    GameObject::create("sun")->addComponent<Light>();
    GameObject::find("sun")->transform().setEulerAngles({50, -30, 0});
    // The shapes share these four meshes, 125 shapes to each.
    const std::shared_ptr<Mesh> meshes[] = {Mesh::create(Primitives::box()), Mesh::create(Primitives::sphere(0.5f)),
                                            Mesh::create(Primitives::cylinder(0.5f, 1)),
                                            Mesh::create(Primitives::capsule(0.4f, 1.2f))};
    for (int i = 0; i < 500; ++i) {
        GameObject* o = GameObject::create("shape");
        // A grid of 25 columns and 20 rows, two units apart: x runs from -24 to 24 and z from -10
        // to 28. Shape 499 stands at 24, 28.
        o->transform().setPosition({static_cast<float>(i % 25) * 2.0f - 24, 0, static_cast<float>(i / 25) * 2.0f - 10});
        Material material;
        // Cycles of 7 and 5 give 35 colours; with the four meshes that makes 140 different
        // pairings before one repeats.
        material.color = Color(0.3f + 0.7f * static_cast<float>(i % 7) / 7, 0.5f, 0.3f + 0.7f * static_cast<float>(i % 5) / 5);
        o->addComponent<MeshRenderer>(meshes[i % 4], material);
    }
    GameObject* canvas = UiFactory::canvas("Canvas");
    for (int i = 0; i < 100; ++i) {
        // Ten columns by ten rows, stepped 185 by 100 from 40, 60; the image and its text share
        // each spot.
        const Vector2 at{40.0f + static_cast<float>(i % 10) * 185, 60.0f + static_cast<float>(i / 10) * 100};
        GameObject* image = UiFactory::image(*canvas, "image", Color(0.1f, 0.2f, 0.4f, 0.8f));
        UiFactory::rect(*image).place({0, 0}, {170, 80}, at, {0, 0});
        // The number makes each of the hundred strings different.
        GameObject* text = UiFactory::text(*canvas, "text", "Şırnak " + std::to_string(i), 30, Color::white());
        UiFactory::rect(*text).place({0, 0}, {170, 80}, at, {0, 0});
    }
}

// The busy scene, and behind the camera and far to each side 4500 shapes it does not see.
void buildCrowdedScene() {
    using namespace engine;
    buildBusyScene();
    const auto box = Mesh::create(Primitives::box());
    for (int i = 0; i < 4500; ++i) {
        GameObject* o = GameObject::create("unseen");
        const float across = static_cast<float>(i % 50) * 2.0f - 50;
        const float along = static_cast<float>(i / 50) * 2.0f;
        // Shapes take the three places in turn, 1500 each: behind the camera, which stands at z
        // -40, then far left, then far right. Shape 0 goes to -50, 0, -60 and shape 4499 to 428,
        // 0, 48.
        const Vector3 places[] = {{across, 0, -60 - along}, {-250 - along, 0, across}, {250 + along, 0, across}};
        o->transform().setPosition(places[i % 3]);
        o->addComponent<MeshRenderer>(box, Material{});
    }
}

void runFrames(benchmark::State& state) {
    for (int i = 0; i < 10; ++i) {  // glyphs, uploads and shaders settle first
        engine::FrameLoop::step(1.0f / 60.0f);
        window()->present();
    }
    for (auto _ : state) {
        // The step is a fixed 1/60 s, so a slow frame does not change how far the scene advances.
        engine::FrameLoop::step(1.0f / 60.0f);
        window()->present();
    }
    // The counters describe the last frame alone, not an average over the run.
    const auto& stats = engine::Renderer::lastFrameStats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["triangles"] = stats.triangles;
    state.counters["budget_ms"] = kBudgetMs;
    // Leaves no objects behind for the benchmark that runs next.
    engine::World::reset();
}

void BM_BusySceneFrame(benchmark::State& state) {
    if (!window()) {
        state.SkipWithError("no offscreen GL window");
        return;
    }
    // The library may call this function several times while it settles on an iteration count, so
    // the scene is registered and loaded anew each time.
    engine::SceneRegistry::add("Busy", buildBusyScene);
    engine::SceneManager::loadNow("Busy");
    runFrames(state);
}
// Real time is used because CPU time would leave out waits and work done on other threads.
BENCHMARK(BM_BusySceneFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BusySceneInUnseenCrowd(benchmark::State& state) {
    if (!window()) {
        state.SkipWithError("no offscreen GL window");
        return;
    }
    engine::SceneRegistry::add("Crowded", buildCrowdedScene);
    engine::SceneManager::loadNow("Crowded");
    runFrames(state);
}
BENCHMARK(BM_BusySceneInUnseenCrowd)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
