// A view switch of the national map at 1280x720 with the GL renderer, against the 16.7 ms
// budget of 60 fps: it re-tints every province and rebuilds the lists; the row is the slowest
// frame from the switch until the tints have settled. (The map's own frame is its scene row.)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "app/sdl_window.h"
#include "campaign/map/map.h"
#include "campaign/map/map_screen.h"
#include "engine/core/frame_loop.h"
#include "engine/core/reset_registry.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/platform/prefs_store.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_system.h"
#include "state/contents_data.h"
#include "state/lang.h"
#include "state/new_game.h"
#include "state/scene_names.h"
#include "ui/dialog_templates.h"

namespace {

constexpr double kBudgetMs = 1000.0 / 60.0;
constexpr int kSettleFrames = 10;
// The tints take a second.
constexpr int kSwitchFrames = 62;

vorn::SdlWindow* window() {
    static std::unique_ptr<vorn::SdlWindow> w = [] {
        std::string error;
        auto opened = vorn::SdlWindow::open(1280, 720, true, error);
        if (!opened) std::fprintf(stderr, "no offscreen GL window: %s\n", error.c_str());
        engine::UiSystem::install();
        vorn::DialogTemplates::registerAll();
        engine::Resources::addFolder(std::string(VORN_SOURCE_DIR) + "/content");
        return opened;
    }();
    return w.get();
}

double frameMs() {
    const auto start = std::chrono::steady_clock::now();
    engine::FrameLoop::step(1.0f / 60.0f);
    window()->present();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

vorn::JsonNode shipped(const char* name) {
    auto text = engine::Resources::loadText(name);
    if (!text) return vorn::JsonNode::object();
    auto parsed = vorn::JsonNode::parse(*text);
    return parsed ? *parsed.document : vorn::JsonNode::object();
}

// One game for every run: each new game takes a save slot, and the slots run out before the
// repetitions do.
bool startGame() {
    static const bool started = [] {
        engine::PrefsStore::setCurrent(std::make_unique<engine::MemoryPrefsStore>());
        vorn::ContentsData::setJson(shipped("ContentsData"));
        vorn::ContentsData::setJsonMap(shipped("Map"));
        vorn::Lang::setJson(shipped("Lang"));
        vorn::Lang::setSuffix("tr");
        const auto party = vorn::NewGame::partyFor("");
        return party && vorn::NewGame::start(*party);
    }();
    return started;
}

bool openMap() {
    if (!startGame()) return false;
    engine::World::reset();
    vorn::MapScreen::registerScene();
    if (!engine::SceneManager::loadNow(std::string(vorn::SceneNames::kMap))) return false;
    for (int i = 0; i < kSettleFrames; ++i) frameMs();
    return vorn::Map::instance.get() != nullptr;
}

void counters(benchmark::State& state) {
    const auto& stats = engine::Renderer::lastFrameStats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["triangles"] = stats.triangles;
    state.counters["budget_ms"] = kBudgetMs;
}

void switchView(benchmark::State& state) {
    if (!window() || !openMap()) {
        state.SkipWithError("no offscreen GL window or no map");
        return;
    }
    int view = 0;
    for (auto _ : state) {
        view = (view + 1) % 3;
        const auto start = std::chrono::steady_clock::now();
        vorn::Map::instance->onTabClick(view);
        const double call = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        double slowest = call + frameMs();
        for (int i = 1; i < kSwitchFrames; ++i) slowest = std::max(slowest, frameMs());
        state.SetIterationTime(slowest / 1000.0);
    }
    counters(state);
    engine::World::reset();
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("map:switchView", switchView)->Unit(benchmark::kMillisecond)->UseManualTime();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
