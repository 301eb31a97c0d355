// Song files from a real vorn-server on loopback: a download reports its progress, becomes
// the song's file only once whole and is played from it; a missing song, an answer that is no
// MP3 and a cut answer leave nothing behind, and a cancel removes its own partial file only.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <unistd.h>

#include "app/embedded_server.h"
#include "core/db_manager.h"
#include "core/song_download.h"
#include "engine/audio/audio.h"
#include "engine/core/frame_loop.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/reset_registry.h"
#include "engine/core/world.h"
#include "sound/music.h"
#include "sound/song_files.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "tests/core/slow_song_server.h"

namespace vorn::test {
namespace {

namespace fs = std::filesystem;

const fs::path kContent = VORN_SOURCE_DIR "/content";

// Reads in binary mode, so that two files can be compared byte for byte.
std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Every file of the folder, by name.
std::vector<std::string> filesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class SongDownloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetRegistry::resetAll();
        engine::Audio::setBackend(nullptr);
        // The process id keeps test programs running at the same time out of each other's folder.
        dir = fs::temp_directory_path() / ("vorn-song-download-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "served");
        fs::create_directories(dir / "songs");
        // Downloads go to a folder of their own, apart from the served songs, so listing it shows
        // exactly what they left behind.
        SongFiles::setFolder(dir / "songs");
        // A 5 MB song made of whole songs one after the other, and an answer that is no sound.
        const std::string song = readAll(kContent / "mp3/vorn_march.mp3");
        // The size is tested before each copy is added, so the file ends with the first whole song
        // that reaches 5 * 1024 * 1024 = 5242880 bytes or passes it.
        std::ofstream big(dir / "served/uzun_yol.mp3", std::ios::binary);
        while (static_cast<std::size_t>(big.tellp()) < 5u * 1024 * 1024) big << song;
        // Closing writes out the buffered tail before the server or a comparison reads the file.
        big.close();
        fs::copy_file(kContent / "mp3/acik_ufuk.mp3", dir / "served/acik_ufuk.mp3");
        // Text under an .mp3 name: the request for it succeeds, and only a look at the content can
        // refuse it.
        std::ofstream(dir / "served/sahte.mp3") << "<html>not found</html>";
    }
    void TearDown() override {
        // The server goes first, because its database and its songs lie in the folder removed
        // below.
        server.reset();
        engine::World::reset();
        engine::ResetRegistry::resetAll();
        fs::remove_all(dir);
    }
    void startServer() {
        EmbeddedServer::Options options;
        options.program = VORN_SERVER_PROGRAM;
        options.database = dir / "server.db";
        options.contentDir = kContent;
        // Songs are served from the test's own folder, while the other content comes from the
        // source tree.
        options.extraArguments = {"--songs", (dir / "served").string()};
        server = EmbeddedServer::start(options);
        ASSERT_TRUE(server);
        DBManager::setBaseUrl(server->baseUrl());
    }
    // Steps frames with short real pauses, so the worker's news can arrive.
    static bool waitFor(const std::function<bool()>& done) {
        // Measured on the steady clock, not in frames, because the transfer takes real time. On a
        // timeout the result is false, so the calling test can assert on it and stop there.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            engine::FrameLoop::runFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // What one download reported: every progress value in order, and how often its end was
    // announced.
    struct Run {
        std::shared_ptr<SongDownload> download;
        std::vector<float> progress;
        int done = 0;
    };
    static std::unique_ptr<Run> start(const std::string& var) {
        auto run = std::make_unique<Run>();
        // The callbacks keep this raw pointer, so the Run lives on the heap, where its address
        // stays the same when the unique_ptr is returned. It must outlive any callback of its
        // download.
        Run* r = run.get();
        run->download = SongDownload::start(
            var, [r](float p) { r->progress.push_back(p); }, [r](const SongDownload&) { ++r->done; });
        return run;
    }

    fs::path dir;
    std::unique_ptr<EmbeddedServer> server;
};

TEST_F(SongDownloadTest, AFiveMegabyteSongArrivesWithProgressAndPlaysFromItsFile) {
    startServer();
    auto run = start("uzun_yol");
    ASSERT_TRUE(run->download);
    ASSERT_TRUE(waitFor([&] { return run->done > 0; }));
    EXPECT_EQ(run->done, 1);
    EXPECT_EQ(run->download->status(), SongDownload::Status::Saved) << run->download->error();
    ASSERT_FALSE(run->progress.empty());
    EXPECT_LE(run->progress.back(), 1.0f);
    // Equal neighbours count as sorted, so progress may repeat a value but must not fall back.
    EXPECT_TRUE(std::is_sorted(run->progress.begin(), run->progress.end()));
    EXPECT_EQ(readAll(SongFiles::fileOf("uzun_yol")), readAll(dir / "served/uzun_yol.mp3"));
    // The folder holds the finished name alone, so the partial file is gone too.
    EXPECT_EQ(filesIn(dir / "songs"), std::vector<std::string>{"uzun_yol.mp3"});

    ContentsData::setJson(JsonNode::object());
    CurrentGame::setJson(JsonNode::object());
    Music* music = Music::create();
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->playClass("uzun_yol"));
    EXPECT_TRUE(music->musicSource->isPlaying());
    EXPECT_EQ(music->musicSource->clip()->name(), "uzun_yol");
}

TEST_F(SongDownloadTest, WhatIsNoWholeSongIsRefusedAndNotKept) {
    startServer();
    // An older copy of another song stays whatever happens.
    fs::copy_file(kContent / "mp3/vorn_anthem.mp3", SongFiles::fileOf("vorn_anthem"));
    engine::LogCapture log;
    // The first name has no file on the server; the second has one that holds HTML.
    for (const char* var : {"yok_boyle", "sahte"}) {
        SCOPED_TRACE(var);
        auto run = start(var);
        ASSERT_TRUE(run->download);
        ASSERT_TRUE(waitFor([&] { return run->done > 0; }));
        EXPECT_EQ(run->download->status(), SongDownload::Status::Failed);
        EXPECT_FALSE(run->download->error().empty());
        EXPECT_FALSE(SongFiles::fileExists(var));
    }
    EXPECT_TRUE(log.contains("song download sahte failed: not an MP3 file"));
    EXPECT_EQ(filesIn(dir / "songs"), std::vector<std::string>{"vorn_anthem.mp3"});
}

TEST_F(SongDownloadTest, HostileNamesAreNeverRequested) {
    startServer();
    engine::LogCapture log;
    // A climb out of the folder, the same climb percent-encoded, a name that brings its own
    // extension, and an empty name.
    for (const char* var : {"../served/acik_ufuk", "%2e%2e%2fserved%2facik_ufuk", "acik_ufuk.mp3", ""}) {
        SCOPED_TRACE(var);
        EXPECT_EQ(SongDownload::urlOf(var), "");
        // A refused name gives a null download. The temporary Run is gone after this line, so this
        // form only suits names for which no download starts.
        EXPECT_EQ(start(var)->download, nullptr);
    }
    EXPECT_TRUE(log.contains("song download refused"));
    // A plain name does get an address, so the empty results above come from the names and not
    // from a missing base address.
    EXPECT_EQ(SongDownload::urlOf("acik_ufuk"), server->baseUrl() + "mp3/acik_ufuk.mp3");
    EXPECT_TRUE(filesIn(dir / "songs").empty());
}

TEST_F(SongDownloadTest, ACutAnswerLeavesNoFileAndCancelRemovesOnlyItsOwnPartialFile) {
    // Declared before the runs and therefore destroyed after them. The song must be longer than
    // the 64 KB the held route sends at once.
    SlowSongServer slow(readAll(dir / "served/uzun_yol.mp3"));
    DBManager::setBaseUrl(slow.base());
    fs::copy_file(kContent / "mp3/vorn_anthem.mp3", SongFiles::fileOf("vorn_anthem"));
    // A file that belongs to no download, to show that the clean-up does not sweep the folder.
    std::ofstream(dir / "songs/notes.txt") << "kept";

    auto cut = start("cut");
    ASSERT_TRUE(waitFor([&] { return cut->done > 0; }));
    EXPECT_EQ(cut->download->status(), SongDownload::Status::Failed);
    EXPECT_FALSE(SongFiles::fileExists("cut"));

    auto held = start("held");
    // Progress means that the first bytes have arrived, so the cancel below hits a transfer in the
    // middle.
    ASSERT_TRUE(waitFor([&] { return !held->progress.empty(); }));
    // Its partial file is on disk while it runs.
    bool partial = false;
    // Compares the start of the name only, since more may follow "held.mp3.download".
    for (const std::string& name : filesIn(dir / "songs")) partial = partial || name.rfind("held.mp3.download", 0) == 0;
    EXPECT_TRUE(partial);
    held->download->cancel();
    // No frame has run since the cancel, so the end was announced inside the call.
    EXPECT_EQ(held->done, 1);
    EXPECT_EQ(held->download->status(), SongDownload::Status::Cancelled);
    // The partial file may disappear a little later than the callback, so this waits until the two
    // foreign files are left.
    ASSERT_TRUE(waitFor([&] { return filesIn(dir / "songs").size() == 2; }));
    EXPECT_EQ(filesIn(dir / "songs"), (std::vector<std::string>{"notes.txt", "vorn_anthem.mp3"}));
    // The cancelled download says nothing more.
    engine::FrameLoop::runFrames(30);
    EXPECT_EQ(held->done, 1);
}

}  // namespace
}  // namespace vorn::test
