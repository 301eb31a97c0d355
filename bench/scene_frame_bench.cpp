// Frame time of each screen, rendered offscreen at 1280x720 with the GL renderer, one row
// "scene:NAME" each beside the 16.7 ms budget of 60 fps. The runner puts Mesa's software
// renderer on two threads, so rows compare across machines.
//
// A new screen gets its row by one line in kScenes: its name and the function that
// registers it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/gallery_scene.h"
#include "app/sdl_window.h"
#include "engine/core/frame_loop.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_system.h"
#include "ui/dialog_templates.h"

namespace {

struct SceneRow {
    const char* name;
    void (*registerScene)();
};

const SceneRow kScenes[] = {
    {"Gallery", vorn::GalleryScene::registerScene},
};

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kSettleFrames = 10;  // glyphs, uploads and shaders settle first
constexpr double kBudgetMs = 1000.0 / 60.0;

vorn::SdlWindow* window() {
    static std::unique_ptr<vorn::SdlWindow> w = [] {
        std::string error;
        auto opened = vorn::SdlWindow::open(kWidth, kHeight, true, error);
        if (!opened) std::fprintf(stderr, "no offscreen GL window: %s\n", error.c_str());
        engine::UiSystem::install();
        vorn::DialogTemplates::registerAll();
        return opened;
    }();
    return w.get();
}

void frame() {
    engine::FrameLoop::step(1.0f / 60.0f);
    window()->present();
}

void sceneFrame(benchmark::State& state, const SceneRow& row) {
    if (!window()) {
        state.SkipWithError("no offscreen GL window");
        return;
    }
    engine::World::reset();
    row.registerScene();
    if (!engine::SceneManager::loadNow(row.name)) {
        state.SkipWithError("no scene registered under this name");
        return;
    }
    for (int i = 0; i < kSettleFrames; ++i) frame();
    for (auto _ : state) frame();
    const auto& stats = engine::Renderer::lastFrameStats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["triangles"] = stats.triangles;
    state.counters["budget_ms"] = kBudgetMs;
    state.SetLabel(window()->rendererName());
    engine::World::reset();
}

}  // namespace

int main(int argc, char** argv) {
    for (const SceneRow& row : kScenes) {
        benchmark::RegisterBenchmark((std::string("scene:") + row.name).c_str(), sceneFrame, row)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
