// The customisation screen with the leader on screen, and the rebuild of the leader after one
// choice, rendered offscreen at 1280x720 on the GL renderer (Mesa's software renderer with
// LP_NUM_THREADS=2 unless set), against the 16.7 ms budget of 60 fps.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "bench/view_shot.h"
#include "app/sdl_window.h"
#include "base/json_node.h"
#include "engine/core/frame_loop.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_system.h"
#include "party/avatar/leader.h"
#include "party/customize/customize.h"
#include "services/avatar/avatar.h"
#include "services/avatar/avatar_library.h"
#include "state/contents_data.h"
#include "state/lang.h"
#include "ui/dialog_templates.h"

namespace {

constexpr double kBudgetMs = 1000.0 / 60.0;

vorn::JsonNode document(const char* file) {
    std::ifstream in(std::string(VORN_SOURCE_DIR) + "/content/" + file);
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = vorn::JsonNode::parse(text.str());
    return parsed ? *parsed.document : vorn::JsonNode::object();
}

vorn::SdlWindow* window() {
    static std::unique_ptr<vorn::SdlWindow> w = [] {
        ::setenv("LP_NUM_THREADS", "2", 0);
        std::string error;
        auto opened = vorn::SdlWindow::open(1280, 720, true, error);
        if (!opened) std::fprintf(stderr, "no offscreen GL window: %s\n", error.c_str());
        engine::Resources::addFolder(std::string(VORN_SOURCE_DIR) + "/content");
        services::AvatarLibrary::instance().reload();
        services::registerAvatarTemplates();
        vorn::ContentsData::setJson(document("ContentsData.json"));
        vorn::Lang::setJson(document("Lang.json"));
        vorn::Lang::setSuffix("tr");
        engine::UiSystem::install();
        vorn::DialogTemplates::registerAll();
        vorn::Customize::registerScene();
        return opened;
    }();
    return w.get();
}

void frame() {
    engine::FrameLoop::step(1.0f / 60.0f);
    window()->present();
}

// The screen settles: its menu opens, the leader is built, the camera arrives.
bool openCustomize() {
    engine::SceneManager::loadNow("Customize");
    for (int i = 0; i < 90; ++i) frame();
    return vorn::Leader::current && vorn::Leader::current->avatarCanUse;
}

void BM_CustomizeFrame(benchmark::State& state) {
    if (!window()) {
        state.SkipWithError("no offscreen GL window");
        return;
    }
    if (!openCustomize()) state.SkipWithError("the leader did not come");
    for (auto _ : state) frame();
    bench::writeViewShot("scene:Customize");
    const auto& stats = engine::Renderer::lastFrameStats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["triangles"] = stats.triangles;
    state.counters["budget_ms"] = kBudgetMs;
    engine::World::reset();
}
BENCHMARK(BM_CustomizeFrame)->Name("scene:Customize")->Unit(benchmark::kMillisecond)->UseRealTime();

// One slider step: the body value changes and the frame that follows rebuilds and draws the leader.
void BM_AvatarRebuild(benchmark::State& state) {
    if (!window()) {
        state.SkipWithError("no offscreen GL window");
        return;
    }
    if (!openCustomize()) state.SkipWithError("the leader did not come");
    float height = 0.4f;
    for (auto _ : state) {
        height = height > 0.6f ? 0.4f : height + 0.01f;
        vorn::Leader::current->changeDNA("height", height, true);
        frame();
    }
    state.counters["budget_ms"] = kBudgetMs;
    engine::World::reset();
}
BENCHMARK(BM_AvatarRebuild)->Name("avatar:rebuild")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
