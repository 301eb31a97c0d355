// The slowest frame from the one that starts a 5 MB party song (as the rally, the road trip
// and the balcony do) through the half second after it, on SDL_mixer with SDL's dummy audio
// device, beside the 16.7 ms budget of 60 fps. The peer row starts the same file the way every
// clip used to load: decoded whole on the main thread before it plays.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/frame_loop.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "sound/music.h"
#include "sound/song_files.h"
#include "state/contents_data.h"

namespace {

namespace fs = std::filesystem;

constexpr double kBudgetMs = 1000.0 / 60.0;
constexpr const char* kSong = "uzun_yol";

vorn::JsonNode document(const char* file) {
    std::ifstream in(std::string(VORN_SOURCE_DIR) + "/content/" + file);
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = vorn::JsonNode::parse(text.str());
    return parsed ? *parsed.document : vorn::JsonNode::object();
}

double frameMs() {
    const auto start = std::chrono::steady_clock::now();
    engine::FrameLoop::step(1.0f / 60.0f);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// A song folder holding a 5 MB song (the content's march, end to end), the mixer open.
fs::path prepare(benchmark::State& state) {
    const fs::path dir = fs::temp_directory_path() / ("vorn-stream-bench-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string song;
    {
        std::ifstream in(std::string(VORN_SOURCE_DIR) + "/content/mp3/vorn_march.mp3", std::ios::binary);
        song.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::ofstream big(dir / (std::string(kSong) + ".mp3"), std::ios::binary);
    while (static_cast<std::size_t>(big.tellp()) < 5u * 1024 * 1024) big << song;
    big.close();

    engine::Log::setQuiet(true);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    auto mixer = engine::createSdlMixerAudioBackend(&error);
    if (!mixer) {
        state.SkipWithError(("no audio device: " + error).c_str());
        return {};
    }
    engine::Audio::setBackend(std::move(mixer));
    vorn::ContentsData::setJson(document("ContentsData.json"));
    vorn::SongFiles::setFolder(dir);
    vorn::Music::setSelectedSong(kSong);
    return dir;
}

void finish(benchmark::State& state, const fs::path& dir) {
    state.counters["budget_ms"] = kBudgetMs;
    engine::World::reset();
    engine::Audio::setBackend(nullptr);
    fs::remove_all(dir);
}

// `start` begins the song; its frame and the next thirty count.
template <typename Start>
void measure(benchmark::State& state, Start start) {
    const fs::path dir = prepare(state);
    if (dir.empty()) return;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        engine::GameObject* player = start();
        double slowest = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count() + frameMs();
        if (!player) {
            state.SkipWithError("the song did not start");
            break;
        }
        for (int i = 0; i < 30; ++i) slowest = std::max(slowest, frameMs());
        state.SetIterationTime(slowest / 1000.0);
        player->destroy();
        frameMs();
    }
    finish(state, dir);
}

void streamStartFrame(benchmark::State& state) {
    measure(state, []() -> engine::GameObject* {
        vorn::Music* music = vorn::Music::playSelectedParty();
        return music && music->musicSource->isPlaying() ? &music->gameObject() : nullptr;
    });
}

void wholeDecodeStartFrame(benchmark::State& state) {
    measure(state, []() -> engine::GameObject* {
        auto clip = engine::AudioClip::fromFile(vorn::SongFiles::fileOf(kSong));
        if (!clip) return nullptr;
        engine::GameObject* object = engine::GameObject::create("Music");
        auto* source = object->addComponent<engine::AudioSource>(clip);
        source->play();
        return object;
    });
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("song:streamStartFrame", streamStartFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(8);
    benchmark::RegisterBenchmark("song:wholeDecodeStartFrame", wholeDecodeStartFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
