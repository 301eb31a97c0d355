// The headquarters at its tallest: every floor the content allows, every slot built and
// staffed, the whole convoy in the garage, seen from far enough to show every floor;
// rendered offscreen at 1280x720 on the GL renderer (Mesa's software renderer with
// LP_NUM_THREADS=2 unless set), against the 16.7 ms budget of 60 fps.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "bench/view_shot.h"
#include "app/sdl_window.h"
#include "base/json_node.h"
#include "engine/core/frame_loop.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_system.h"
#include "hq/building/hq.h"
#include "hq/building/hq_screen.h"
#include "hq/rooms/room_works.h"
#include "services/avatar/avatar.h"
#include "services/avatar/avatar_library.h"
#include "state/calendar.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "state/lang.h"
#include "ui/dialog_templates.h"

namespace {

using vorn::JsonNode;

constexpr double kBudgetMs = 1000.0 / 60.0;
// Past the headquarters' 2 s opening camera move, at 1/60 s a frame.
constexpr int kOpeningFrames = 150;

JsonNode document(const char* file) {
    std::ifstream in(std::string(VORN_SOURCE_DIR) + "/content/" + file);
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = JsonNode::parse(text.str());
    return parsed ? *parsed.document : JsonNode::object();
}

// Every category of the kind's catalogue furnished: the last item of a single slot, every item
// of a multiple one, spread along the wall.
JsonNode fullyFurnished(const char* kind) {
    JsonNode interiors = JsonNode::object();
    for (const JsonNode& category : vorn::ContentsData::json()["interiors"][kind]) {
        const JsonNode items = category["items"];
        if (items.count() == 0) continue;
        const std::string slot = category["slot"].str();
        if (category["type"].str() != "array") {
            JsonNode entry = JsonNode::object();
            entry["var"] = items[items.count() - 1]["var"].str();
            interiors.add(slot, entry);
            continue;
        }
        JsonNode wall = JsonNode::array();
        for (int i = 0; i < items.count(); ++i) {
            JsonNode entry = JsonNode::object();
            entry["var"] = items[i]["var"].str();
            entry["px"] = -1.5f + 3.0f * static_cast<float>(i) / static_cast<float>(std::max(1, items.count() - 1));
            entry["py"] = i % 2 ? 1.0f : 2.0f;
            wall.add(entry);
        }
        interiors.add(slot, wall);
    }
    return interiors;
}

// Every floor full: a double room and two single rooms round each stair room, every kind
// with its staff and furnished from its whole catalogue, the vice president chosen.
void fullBuilding() {
    vorn::CurrentGame::setJson(JsonNode::object());
    vorn::CurrentGame::setPartyShortName("BYP");
    vorn::CurrentGame::setPartyName("Bereket Yolu Partisi");
    vorn::CurrentGame::setLeaderTag("kavo");
    vorn::Calendar::setDaysLeft(30);
    vorn::CurrentGame::setVicePresident(vorn::ContentsData::json()["HQ"]["employee"]["vice_1"].deepCopy());
    vorn::RoomWorks::hire(vorn::ContentsData::json()["HQ"]["employee"]["lawyer_1"]);
    const char* singles[] = {"anket", "medya", "saha", "hukuk", "strateji", "ik", "yardimci"};
    JsonNode floors = JsonNode::array();
    const int count = vorn::HQ::maxFloorCount();
    for (int f = 0; f < count; ++f) {
        JsonNode slots = JsonNode::array();
        auto slot = [&slots](const char* kind, bool reserved) {
            JsonNode s = JsonNode::object();
            s["prefab"] = kind;
            if (reserved) s["reserved"] = true;
            if (!reserved) s["interiors"] = fullyFurnished(kind);
            slots.add(s);
        };
        slot(f == 0 ? "baskan" : "halkla", false);
        slot("empty", true);
        slot(singles[(2 * f) % 7], false);
        slot(singles[(2 * f + 1) % 7], false);
        JsonNode floor = JsonNode::object();
        floor["slots"] = slots;
        floors.add(floor);
    }
    vorn::CurrentGame::HQ()["floors"] = floors;
    JsonNode garage = vorn::CurrentGame::HQ()["garage"];
    garage["bus"]["count"] = vorn::ContentsData::commonParams()["maxBusCount"].i();
    garage["police"]["count"] = vorn::ContentsData::commonParams()["maxPoliceCount"].i();
    garage["guards"]["count"] = vorn::ContentsData::commonParams()["maxGuardCount"].i();
}

vorn::SdlWindow* window() {
    static std::unique_ptr<vorn::SdlWindow> w = [] {
        ::setenv("LP_NUM_THREADS", "2", 0);
        engine::Log::setQuiet(true);
        std::string error;
        auto opened = vorn::SdlWindow::open(1280, 720, true, error);
        if (!opened) std::fprintf(stderr, "no offscreen GL window: %s\n", error.c_str());
        engine::Resources::addFolder(std::string(VORN_SOURCE_DIR) + "/content");
        services::AvatarLibrary::instance().reload();
        services::registerAvatarTemplates();
        vorn::ContentsData::setJson(document("ContentsData.json"));
        vorn::ContentsData::setJsonMap(document("Map.json"));
        vorn::Lang::setJson(document("Lang.json"));
        vorn::Lang::setSuffix("tr");
        engine::UiSystem::install();
        vorn::DialogTemplates::registerAll();
        vorn::HQScreen::registerScene();
        return opened;
    }();
    return w.get();
}

void frame() {
    engine::FrameLoop::step(1.0f / 60.0f);
    window()->present();
}

void BM_HqFrame(benchmark::State& state) {
    if (!window()) {
        state.SkipWithError("no offscreen GL window");
        return;
    }
    fullBuilding();
    engine::SceneManager::loadNow("HQ");
    for (int i = 0; i < 600 && !(vorn::HQ::instance && vorn::HQ::instance->started()); ++i) frame();
    if (!vorn::HQ::instance || !vorn::HQ::instance->started()) {
        state.SkipWithError("the headquarters did not open");
        return;
    }
    // The opening glide to the president's office would carry the camera off during the run.
    for (int i = 0; i < kOpeningFrames; ++i) frame();
    // Far enough for every floor, near enough that the street front stays open.
    vorn::PanCamera& camera = *vorn::PanCamera::instance;
    camera.transform().setPosition({0, 2.0f * static_cast<float>(vorn::HQ::maxFloorCount()), 0});
    camera.cam->transform().setLocalPosition({0, 0, -66});
    for (int i = 0; i < 30; ++i) frame();
    for (auto _ : state) frame();
    bench::writeViewShot("scene:HQ");
    const auto& stats = engine::Renderer::lastFrameStats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["triangles"] = stats.triangles;
    state.counters["budget_ms"] = kBudgetMs;
    engine::World::reset();
}
BENCHMARK(BM_HqFrame)->Name("scene:HQ")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
