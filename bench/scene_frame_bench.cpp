// Frame time of each screen, rendered offscreen at 1280x720 with the GL renderer, one row
// "scene:NAME" each beside the 16.7 ms budget of 60 fps; and the time each screen takes to
// load, "sceneLoad:NAME", beside a goal of 100 ms. The runner puts Mesa's software renderer on
// two threads, so rows compare across machines.
//
// A new screen gets its rows by one line in kScenes: its name and the function that
// registers it. The headquarters and the customisation have frame rows of their own
// (render_hq_bench, render_customize_bench) and only their load rows here (kLoadOnly).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <fstream>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench/view_shot.h"
#include "app/gallery_scene.h"
#include "app/sdl_window.h"
#include "engine/core/frame_loop.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/tween/tweens.h"
#include "engine/core/resources.h"
#include "engine/platform/app_services.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_system.h"
#include <chrono>

#include "campaign/city/city_layout.h"
#include "campaign/city/city_screen.h"
#include "campaign/map/map.h"
#include "campaign/map/map_screen.h"
#include "core/startup/vorn_rules.h"
#include "election/election_process_screen.h"
#include "hq/building/hq.h"
#include "hq/building/hq_screen.h"
#include "ui/garage_catalogue.h"
#include "hq/garage/garage_menu.h"
#include "party/customize/customize.h"
#include "minigames/board/board.h"
#include "minigames/board/board_screen.h"
#include "minigames/law/council.h"
#include "minigames/law/law_screen.h"
#include "minigames/penalty/penalty.h"
#include "minigames/penalty/penalty_screen.h"
#include "minigames/rally/miting_screen.h"
#include "minigames/road/bus.h"
#include "minigames/road/road_screen.h"
#include "minigames/road/touch_controller.h"
#include "minigames/road/vehicles.h"
#include "minigames/tv/tv_screen.h"
#include "party/menu/menu_scenes.h"
#include "services/avatar/avatar.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "state/lang.h"
#include "state/new_game.h"
#include "ui/dialog_templates.h"
#include "ui/message_dialog.h"

namespace {

struct SceneRow {
    const char* name;
    void (*registerScene)();
};

// The party screens show the shipped content and a fresh game of its first party.
void registerPartyScenes() {
    static const bool prepared = [] {
        engine::Resources::addFolder(VORN_SOURCE_DIR "/content");
        const auto shipped = [](const char* file) {
            std::ifstream in(std::string(VORN_SOURCE_DIR "/content/") + file);
            std::stringstream text;
            text << in.rdbuf();
            auto parsed = vorn::JsonNode::parse(text.str());
            return parsed ? *parsed.document : vorn::JsonNode::object();
        };
        vorn::ContentsData::setJson(shipped("ContentsData.json"));
        vorn::ContentsData::setJsonMap(shipped("Map.json"));
        vorn::Lang::setJson(shipped("Lang.json"));
        // The game's saves stay in this process.
        engine::AppServices::current().setReachabilityOverride(engine::Reachability::NotReachable);
        const auto party = vorn::NewGame::partyFor("");
        return party && vorn::NewGame::start(*party);
    }();
    if (!prepared) std::fprintf(stderr, "no fresh game for the party screens\n");
    vorn::MenuScenes::registerAll();
}

// The national map over the same fresh game.
void registerMapScene() {
    registerPartyScenes();
    vorn::MapScreen::registerScene();
}

// The town square with every plot built at its highest level, around the leader's office.
void registerCityScene() {
    registerPartyScenes();
    vorn::Map::selectedCity = vorn::CurrentGame::city();
    const char* kinds[] = {"park", "library", "clinic", "market", "school", "hospital", "culture", "stadium",
                           "factory", "university"};
    static_assert(std::size(kinds) == vorn::city::kSlots.size());
    for (int slot = 0; slot < static_cast<int>(std::size(kinds)); ++slot) {
        vorn::JsonNode item = vorn::JsonNode::object();
        item.add("name", kinds[slot]);
        int highest = 0;
        for (const vorn::JsonNode& action : vorn::ContentsData::jsonMap()["cityItemsActions"][kinds[slot]]["actions"]) {
            if (action["action"].str() == "upgradeBuilding") highest = std::max(highest, action["level"].i());
        }
        item.add("level", highest);
        item.add("slotId", slot);
        vorn::CurrentGame::setCityItem(vorn::Map::selectedCity, item);
    }
    vorn::CityScreen::registerScene();
}

// The rally over the same fresh game: the full crowd and the largest convoy the garage allows,
// under its start message.
void registerMeetingScene() {
    registerPartyScenes();
    vorn::CurrentGame::json()["HQ"]["garage"]["bus"].add("count", vorn::ContentsData::commonParams()["maxBusCount"].i());
    vorn::VornRules::isInitialized = true;
    vorn::MitingScreen::registerScene();
}

// The debate over the same fresh game: the studio under its channel splash and camera moves.
void registerTvScene() {
    registerMeetingScene();
    vorn::TvScreen::registerScene();
}

// The vote count over the same fresh game, held in the middle of its count however long the
// row runs: every tick recolours all provinces and the ticker keeps moving.
void registerElectionProcessScene() {
    registerPartyScenes();
    services::registerAvatarTemplates();
    vorn::ContentsData::json()["commonParams"]["electionProcessTotalTime"] = 100000.0f;
    vorn::ElectionProcessScreen::registerScene();
}

// Keeps every member of the board's hall standing and talking, as if all protested or
// cheered at once: the opening message is answered and the meeting never runs out of time.
class BoardInUproar : public engine::Component {
protected:
    void update() override {
        if (auto* message = engine::GameObject::find("Canvas/MessageDialog")) {
            if (auto* dialog = message->getComponent<vorn::MessageDialog>()) dialog->oOkClick();
        }
        vorn::Board* board = vorn::Board::instance.get();
        if (!board || board->isGameEnd) return;
        board->mTime = 1000.0f;
        for (const auto& member : board->allMembers()) {
            if (member && !member->isStanding()) member->stand();
        }
    }
};

// The board over the same fresh game, all 48 members animated.
void registerBoardScene() {
    registerPartyScenes();
    engine::SceneRegistry::add("Board", [] {
        vorn::BoardScreen::build();
        engine::GameObject::create("uproar")->addComponent<BoardInUproar>();
    });
}

// Keeps every slot of both sides filled with a running deputy of the hardest level, the
// clock never running out.
class ChamberInUproar : public engine::Component {
protected:
    void update() override {
        vorn::Council* council = vorn::Council::instance.get();
        if (!council || !council->isReady()) return;
        if (!filled_) {
            council->levelData = vorn::LawLevel::fromContent(vorn::LawLevel::levelCount() - 1);
            filled_ = true;
        }
        council->mTime = 1000.0f;
        while (static_cast<int>(council->deputies.size()) < 2 * vorn::LawRules::kSlots) {
            if (!council->spawnDeputy()) return;
        }
    }

private:
    bool filled_ = false;
};

// The law vote over the same fresh game, its chamber full of deputies.
void registerLawScene() {
    registerPartyScenes();
    vorn::VornRules::isInitialized = true;
    engine::SceneRegistry::add("Law", [] {
        vorn::LawScreen::build();
        engine::GameObject::create("uproar")->addComponent<ChamberInUproar>();
    });
}

// Keeps a road trip driving in its densest traffic for as long as the row runs: the trip
// starts at once, the throttle stays down, and neither the city limit, damage nor the clock
// ends it.
class EndlessTrip : public engine::Component {
protected:
    void update() override {
        vorn::Vehicles* vehicles = vorn::Vehicles::instance.get();
        vorn::TouchController* controls = vorn::TouchController::instance.get();
        if (!vehicles || !controls || !vehicles->bus) return;
        vehicles->cityDistance = 1e9f;
        if (vehicles->bus->playState == vorn::Bus::kPrepare && vehicles->roadDistance > 0 && !started_) {
            started_ = true;
            vehicles->onStartClick();
        }
        controls->throttle = 1;
        if (controls->health() < 50) controls->setHealth(100);
        if (controls->roadTime() < 20) controls->setRoadTime(100);
    }

private:
    bool started_ = false;
};

// A road screen over the same fresh game, in the city of the highest level (the most traffic
// and rivals) with the largest convoy.
template <int N>
void registerRoadScene() {
    registerPartyScenes();
    vorn::CurrentGame::json()["HQ"]["garage"]["bus"].add("count", vorn::ContentsData::commonParams()["maxBusCount"].i());
    vorn::VornRules::isInitialized = true;
    vorn::Map::selectedCity = "VAN";
    const std::string name = "Road" + std::to_string(N);
    engine::SceneRegistry::add(name, [] {
        vorn::RoadScreen::build(N);
        engine::GameObject::create("endlessTrip")->addComponent<EndlessTrip>();
    });
}

// Keeps a kicked ball in flight with the keeper diving: the start message answered, and a
// new kick whenever the last one is decided.
class PenaltyInPlay : public engine::Component {
protected:
    void update() override {
        if (auto* message = engine::GameObject::find("Canvas/MessageDialog")) {
            if (auto* dialog = message->getComponent<vorn::MessageDialog>()) dialog->oOkClick();
        }
        vorn::Penalty* penalty = vorn::Penalty::instance.get();
        if (!penalty || !penalty->isReady() || penalty->gameState == 1) return;
        penalty->currentShotNo = 0;
        penalty->shootAngle = 12;
        penalty->shootAngleY = 4;
        penalty->kicked();
    }
};

// The shoot-out over the same fresh game, its ball always in play.
void registerPenaltyScene() {
    registerPartyScenes();
    vorn::VornRules::isInitialized = true;
    vorn::Map::selectedCity = "ADANA";
    engine::SceneRegistry::add("Penalty", [] {
        vorn::PenaltyScreen::build();
        engine::GameObject::create("inPlay")->addComponent<PenaltyInPlay>();
    });
}

// Opens the garage once the headquarters has started: its mode, its menu and the camera on
// the bus, as the garage's customise button leaves them.
class GarageView : public engine::Component {
protected:
    void update() override {
        vorn::HQ* hq = vorn::HQ::instance.get();
        if (done_ || !hq || !hq->started()) return;
        done_ = true;
        hq->setMenuType("garage");
        if (hq->garageMenu) hq->garageMenu->init(vorn::GarageCatalogue::vehicleJson(), vorn::GarageCatalogue::kBus);
        // Where the garage's button and a changed part leave the camera, the start's move stopped.
        if (vorn::PanCamera* camera = hq->panCamera.get()) {
            engine::Tweens::kill(camera->gameObject());
            camera->transform().setLocalPosition({-12, -2, 0});
            if (engine::GameObject* lens = camera->cameraObject()) {
                engine::Tweens::kill(*lens);
                lens->transform().setLocalPosition({-5, 0, -55});
            }
        }
    }

private:
    bool done_ = false;
};

// The headquarters over the same fresh game, seen in its garage: the largest convoy the
// content allows and a bus with the priciest parts.
void registerHqGarageScene() {
    registerPartyScenes();
    services::registerAvatarTemplates();
    vorn::JsonNode garage = vorn::CurrentGame::HQ()["garage"];
    for (auto [vehicle, limit] : {std::pair{"bus", "maxBusCount"}, std::pair{"police", "maxPoliceCount"},
                                  std::pair{"guards", "maxGuardCount"}}) {
        garage[vehicle]["count"] = vorn::ContentsData::commonParams()[limit].i();
    }
    vorn::JsonNode slots = garage["bus"].SetGetField("slots");
    slots["engine"] = "bus.engine3";
    slots["music"] = "bus.music3";
    slots["roof"] = "bus.roof.stage";
    // Politics chosen, so the screen stays rather than calling the board.
    vorn::CurrentGame::politics()["ideology"]["0"] = 1;
    engine::SceneRegistry::add("HQGarage", [] {
        vorn::HQScreen::build();
        engine::GameObject::create("garageView")->addComponent<GarageView>();
    });
}

// The headquarters over the same fresh game, its party line chosen as after the first board.
void registerHqScene() {
    registerPartyScenes();
    services::registerAvatarTemplates();
    vorn::VornRules::isInitialized = true;
    const std::vector<std::string> countries = vorn::ContentsData::json()["countries"].keys();
    for (int slot = 0; slot < 3 && slot < static_cast<int>(countries.size()); ++slot) {
        vorn::CurrentGame::setPolitics("ideology", slot, vorn::JsonNode(slot));
        vorn::CurrentGame::setPolitics("countries", slot, vorn::JsonNode(countries[slot]));
    }
    vorn::HQScreen::registerScene();
}

// The customisation over the same fresh game.
void registerCustomizeScene() {
    registerPartyScenes();
    services::registerAvatarTemplates();
    vorn::VornRules::isInitialized = true;
    vorn::Customize::registerScene();
}

const SceneRow kScenes[] = {
    {"Gallery", vorn::GalleryScene::registerScene},
    {"MainMenu", registerPartyScenes},
    {"PrepareStart", registerPartyScenes},
    {"PrepareCustomLogo", registerPartyScenes},
    {"Map", registerMapScene},
    {"City", registerCityScene},
    {"Meeting", registerMeetingScene},
    {"TV", registerTvScene},
    {"ElectionProcess", registerElectionProcessScene},
    {"Board", registerBoardScene},
    {"Law", registerLawScene},
    {"Road1", registerRoadScene<1>},
    {"Road2", registerRoadScene<2>},
    {"Road3", registerRoadScene<3>},
    {"Road4", registerRoadScene<4>},
    {"Road5", registerRoadScene<5>},
    {"Penalty", registerPenaltyScene},
    {"HQGarage", registerHqGarageScene},
};

const SceneRow kLoadOnly[] = {
    {"HQ", registerHqScene},
    {"Customize", registerCustomizeScene},
};

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kSettleFrames = 10;  // glyphs, uploads and shaders settle first
constexpr double kBudgetMs = 1000.0 / 60.0;
constexpr double kLoadGoalMs = 100.0;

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
    bench::writeViewShot(std::string("scene:") + row.name);
    const auto& stats = engine::Renderer::lastFrameStats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["triangles"] = stats.triangles;
    state.counters["budget_ms"] = kBudgetMs;
    state.SetLabel(window()->rendererName());
    engine::World::reset();
}

// From asking for the screen to its first frame drawn: the scene before it torn down, the new
// tree built, its objects woken and started, the first frame rendered. The first load of the
// process (fonts, shaders, models made once) is left out, as the game makes those at start-up.
void sceneLoad(benchmark::State& state, const SceneRow& row) {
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
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        engine::SceneManager::loadNow(row.name);
        frame();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
        // The scene's own first seconds (messages, camera flights) are not part of its load.
        for (int i = 0; i < 2; ++i) frame();
    }
    state.counters["goal_ms"] = kLoadGoalMs;
    state.SetLabel(window()->rendererName());
    engine::World::reset();
}

double residentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    if (!(statm >> pages >> resident)) return 0.0;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// What the GL renderer keeps of each load of the national map: the resident memory added per
// load, over twenty loads after the first few (a sound renderer gives back what a scene took).
void sceneLoadGrowth(benchmark::State& state) {
    if (!window()) {
        state.SkipWithError("no offscreen GL window");
        return;
    }
    constexpr int kLoads = 20;
    engine::World::reset();
    registerMapScene();
    double perLoad = 0.0;
    for (auto _ : state) {
        for (int i = 0; i < 3; ++i) {
            engine::SceneManager::loadNow("Map");
            for (int f = 0; f < kSettleFrames; ++f) frame();
        }
        const double before = residentMegabytes();
        for (int i = 0; i < kLoads; ++i) {
            engine::SceneManager::loadNow("Map");
            for (int f = 0; f < kSettleFrames; ++f) frame();
        }
        perLoad = (residentMegabytes() - before) / kLoads;
    }
    state.counters["mb_per_load"] = perLoad;
    engine::World::reset();
}

}  // namespace

int main(int argc, char** argv) {
    for (const SceneRow& row : kScenes) {
        benchmark::RegisterBenchmark((std::string("scene:") + row.name).c_str(), sceneFrame, row)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    const auto loadRow = [](const SceneRow& row) {
        benchmark::RegisterBenchmark((std::string("sceneLoad:") + row.name).c_str(), sceneLoad, row)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(10);
    };
    for (const SceneRow& row : kScenes) loadRow(row);
    for (const SceneRow& row : kLoadOnly) loadRow(row);
    benchmark::RegisterBenchmark("memory:mapLoadGrowth", sceneLoadGrowth)->Unit(benchmark::kMillisecond)->Iterations(1);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
