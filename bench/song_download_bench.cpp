// The slowest frame of the headquarters while the song selector downloads a 5 MB song chosen
// with OK from a vorn-server on loopback, beside the 16.7 ms budget of 60 fps. The network
// work runs on the client's workers; what reaches the frame is the progress bar, the check of
// the finished file and putting it in place.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

#include "app/embedded_server.h"
#include "core/db_manager.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/frame_loop.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/platform/app_services.h"
#include "engine/ui/ui_system.h"
#include "hq/building/hq.h"
#include "hq/building/hq_screen.h"
#include "hq/garage/song_item.h"
#include "hq/garage/song_selector.h"
#include "services/avatar/avatar.h"
#include "sound/music.h"
#include "sound/song_files.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "state/lang.h"
#include "state/new_game.h"
#include "ui/dialog_templates.h"

namespace {

namespace fs = std::filesystem;

// About 16.67 ms. It goes out as a counter beside the result; no comparison here fails a run that
// exceeds it.
constexpr double kBudgetMs = 1000.0 / 60.0;
// One name ties the run together: the served file, the party's song entry, the selector's line and
// the downloaded file are all looked up by it.
constexpr const char* kSong = "uzun_yol";

// A file that can't be read or parsed gives an empty object and no error here, so a wrong content
// path shows only later, in set-up or the HQ scene.
vorn::JsonNode document(const char* file) {
    std::ifstream in(std::string(VORN_SOURCE_DIR) + "/content/" + file);
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = vorn::JsonNode::parse(text.str());
    return parsed ? *parsed.document : vorn::JsonNode::object();
}

// Has no clean-up of its own for the folder: downloadFrame stops the server and then removes
// `dir`.
struct Stage {
    fs::path dir;
    std::unique_ptr<vorn::EmbeddedServer> server;
};

// A fresh game whose party owns the 5 MB song, the server that has it, the garage open.
std::unique_ptr<Stage> prepare() {
    auto stage = std::make_unique<Stage>();
    // The process id keeps two runs at the same time apart; the removal clears what an earlier
    // process with the same id left.
    stage->dir = fs::temp_directory_path() / ("vorn-song-bench-" + std::to_string(::getpid()));
    fs::remove_all(stage->dir);
    fs::create_directories(stage->dir / "served");
    std::string song;
    {
        std::ifstream in(std::string(VORN_SOURCE_DIR) + "/content/mp3/vorn_march.mp3", std::ios::binary);
        song.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Whole copies of the march are appended while the position is below 5,242,880 bytes, so the
    // file overshoots by less than one copy. A failed stream reports -1, which as a size is huge
    // and ends the loop.
    std::ofstream big(stage->dir / "served" / (std::string(kSong) + ".mp3"), std::ios::binary);
    while (static_cast<std::size_t>(big.tellp()) < 5u * 1024 * 1024) big << song;
    // Closing flushes the last bytes before the server starts and can offer the file.
    big.close();

    vorn::EmbeddedServer::Options options;
    options.program = VORN_SERVER_PROGRAM;
    options.database = stage->dir / "server.db";
    options.contentDir = std::string(VORN_SOURCE_DIR) + "/content";
    options.extraArguments = {"--songs", (stage->dir / "served").string()};
    stage->server = vorn::EmbeddedServer::start(options);
    if (!stage->server) return nullptr;

    engine::Log::setQuiet(true);
    engine::Resources::addFolder(std::string(VORN_SOURCE_DIR) + "/content");
    engine::AudioClip::addResourceFolder(std::string(VORN_SOURCE_DIR) + "/content/assets");
    engine::Audio::setBackend(nullptr);
    services::registerAvatarTemplates();
    vorn::ContentsData::setJson(document("ContentsData.json"));
    vorn::ContentsData::setJsonMap(document("Map.json"));
    vorn::Lang::setJson(document("Lang.json"));
    engine::UiSystem::install();
    vorn::DialogTemplates::registerAll();
    vorn::HQScreen::registerScene();
    // Offline while the new game is set up; the switch to a local network comes only after the
    // base URL names the loopback server.
    engine::AppServices::current().setReachabilityOverride(engine::Reachability::NotReachable);
    const auto party = vorn::NewGame::partyFor("");
    if (!party || !vorn::NewGame::start(*party)) return nullptr;
    vorn::CurrentGame::politics()["ideology"]["0"] = 1;
    vorn::JsonNode entry = vorn::JsonNode::object();
    entry["var"] = kSong;
    entry["title"] = "SONG_YENI_SAFAK";
    entry["o"] = true;
    vorn::CurrentGame::partyData()[vorn::CurrentGame::partyShortName()]["songs"].add(entry);
    vorn::SongFiles::setFolder(stage->dir / "songs");
    vorn::DBManager::setBaseUrl(stage->server->baseUrl());
    engine::AppServices::current().setReachabilityOverride(engine::Reachability::ViaLocalAreaNetwork);
    return stage;
}

// The engine is told 1/60 s passed however long the step took, so game time per frame stays fixed
// while the wall clock gives the real cost.
double frameMs() {
    const auto start = std::chrono::steady_clock::now();
    engine::FrameLoop::step(1.0f / 60.0f);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

vorn::SongItem* songLine(vorn::SongSelector& selector) {
    for (vorn::SongItem* item : selector.items()) {
        if (item->var() == kSong) return item;
    }
    return nullptr;
}

// Set-up happens once; each iteration then downloads the song anew and reports its single slowest
// frame, not the time of the download.
void downloadFrame(benchmark::State& state) {
    auto stage = prepare();
    if (!stage) {
        state.SkipWithError("no server or no fresh game");
        return;
    }
    engine::SceneManager::loadNow("HQ");
    // At most 600 steps, ten seconds of game time, for the building to start.
    for (int i = 0; i < 600 && !(vorn::HQ::instance && vorn::HQ::instance->started()); ++i) frameMs();
    for (auto _ : state) {
        // Without the removal, later iterations would find the song already on disk; another song
        // is selected so that choosing this one is a change.
        fs::remove(vorn::SongFiles::fileOf(kSong));
        vorn::Music::setSelectedSong("vorn_march");
        vorn::SongSelector* selector = vorn::SongSelector::show();
        // Half a second of game time lets the selector build its lines, outside the measurement.
        for (int i = 0; i < 30; ++i) frameMs();
        vorn::SongItem* item = selector ? songLine(*selector) : nullptr;
        if (!item) {
            state.SkipWithError("the selector has no line for the song");
            break;
        }
        // Chosen with OK: downloaded first, then the selector closes.
        selector->deselectAll(item);
        item->setState(true);
        selector->onOkClick();
        double slowest = 0.0;
        // Wall-clock limit, so a selector that never closes ends the wait instead of hanging the
        // run.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (engine::GameObject::find("Canvas/SongSelector") && std::chrono::steady_clock::now() < deadline) {
            slowest = std::max(slowest, frameMs());
            // The pause a 60 Hz loop leaves between frames.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // The loop also ends at the deadline, so the file itself decides whether the run counts.
        if (!vorn::SongFiles::fileExists(kSong)) {
            state.SkipWithError("the song did not arrive");
            break;
        }
        // The library takes seconds: a slowest frame of 8 ms is passed as 0.008.
        state.SetIterationTime(slowest / 1000.0);
    }
    state.counters["budget_ms"] = kBudgetMs;
    // The scene goes first, then the server, and last the folder that holds the server's database
    // and songs.
    engine::World::reset();
    stage->server.reset();
    fs::remove_all(stage->dir);
}

}  // namespace

int main(int argc, char** argv) {
    // The count is fixed because the library otherwise repeats until the reported times add up to
    // its minimum; with a few milliseconds reported per whole download, that would take very many
    // downloads.
    benchmark::RegisterBenchmark("song:downloadFrame", downloadFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(8);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
