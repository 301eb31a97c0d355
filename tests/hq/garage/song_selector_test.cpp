// The song selector through the real pointer path: songs bought, previewed and chosen; a song
// not on the device is downloaded from a real vorn-server with its progress and then played;
// a cancelled or failed download leaves no file; without a network the selector says so and
// still plays what it has.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

#include "app/embedded_server.h"
#include "core/db_manager.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"
#include "engine/platform/app_services.h"
#include "engine/ui/path_input.h"
#include "hq/garage/song_item.h"
#include "hq/garage/song_selector.h"
#include "sound/music.h"
#include "sound/song_files.h"
#include "state/current_game.h"
#include "state/lang.h"
#include "state/stocks.h"
#include "tests/core/slow_song_server.h"
#include "tests/hq/garage/garage_fixture.h"

namespace vorn::test {
namespace {

namespace fs = std::filesystem;

// Ends in a slash, so a child's path is appended directly.
constexpr const char* kSelector = "Canvas/SongSelector/insideBgr/";

// Binary mode keeps the bytes as they are for comparing songs. A file that cannot be opened reads
// as an empty string.
std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Gives each test its own temporary folder, where "served" is what a backend offers and "songs" is
// what the device has downloaded. The device starts without a network; online() or startServer()
// changes that. Songs and ownership are put into the game before openSelector(), and downloads are
// awaited with waitFor(), since they run in real time and not in the test's frames.
class SongSelectorTest : public GarageTest {
protected:
    void SetUp() override {
        GarageTest::SetUp();
        engine::Audio::setBackend(nullptr);
        // The songs that come with the program are found here as resources, so their clip names
        // begin with "songs/"; a downloaded song's clip has the bare name.
        engine::AudioClip::addResourceFolder(VORN_SOURCE_DIR "/content/assets");
        // The process id keeps test programs running side by side out of each other's folders;
        // remove_all then clears what an earlier run with the same id may have left.
        dir = fs::temp_directory_path() / ("vorn-song-selector-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "served");
        // The folder is named but not created, so its absence later shows that no download wrote
        // anything.
        SongFiles::setFolder(dir / "songs");
        fs::copy_file(VORN_SOURCE_DIR "/content/mp3/bereket_yolu.mp3", dir / "served/bereket_yolu.mp3");
    }
    void TearDown() override {
        // The server goes first, because its database and its songs lie in the folder deleted at
        // the end.
        server.reset();
        GarageTest::TearDown();
        engine::AudioClip::clearResourceFolders();
        fs::remove_all(dir);
    }
    // Both settings are needed for a download: without the override the selector reports a missing
    // network before the address matters.
    void online(const std::string& baseUrl) {
        engine::AppServices::current().setReachabilityOverride(engine::Reachability::ViaLocalAreaNetwork);
        DBManager::setBaseUrl(baseUrl);
    }
    void startServer() {
        EmbeddedServer::Options options;
        options.program = VORN_SERVER_PROGRAM;
        options.database = dir / "server.db";
        options.contentDir = VORN_SOURCE_DIR "/content";
        options.extraArguments = {"--songs", (dir / "served").string()};
        server = EmbeddedServer::start(options);
        // On failure this leaves the helper before the null server is used; the calling test
        // itself goes on.
        ASSERT_TRUE(server);
        online(server->baseUrl());
    }
    void openSelector() {
        loadHq();
        selectGarage();
        tap("Canvas/Screen/bottomPanelRoot/selectPartySongs");
        seconds(0.6f);
        ASSERT_TRUE(exists("Canvas/SongSelector"));
    }
    static std::string line(const std::string& var) { return std::string(kSelector) + "contents/song_" + var; }
    // Dereferences what it finds, so the selector has to be open and the line present. A var
    // containing slashes cannot be found this way, because the path is split at them.
    static SongItem& item(const std::string& var) {
        return *engine::GameObject::find(line(var))->getComponent<SongItem>();
    }
    static SongSelector& selector() { return *engine::GameObject::find("Canvas/SongSelector")->getComponent<SongSelector>(); }
    // Empty when there is no player, when it has stopped, or when it has no clip, so an empty
    // string means silence.
    static std::string playing() {
        VornAudioSource* player = selector().musicPlayer.get();
        return player && player->isPlaying() && player->clip() ? player->clip()->name() : std::string();
    }
    // Presses the button inside the line, which previews the song; a tap on the line itself
    // chooses it or offers it for sale.
    void play(const std::string& var) {
        tap(line(var) + "/playButton");
        frames(2);
    }
    // Steps frames with short real pauses until `done`, bounded.
    static bool waitFor(const std::function<bool()>& done) {
        // Measured on the real clock because a transfer does not follow the simulated frames.
        // After 20 seconds the result is false, so callers assert it.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Matches the beginning of the file name, so a partial file counts as well as a finished one.
    // A folder that does not exist holds no song.
    static bool noSongFileOf(const std::string& var) {
        if (!fs::exists(SongFiles::folder())) return true;
        for (const auto& entry : fs::directory_iterator(SongFiles::folder())) {
            if (entry.path().filename().string().rfind(var, 0) == 0) return false;
        }
        return true;
    }

    fs::path dir;
    std::unique_ptr<EmbeddedServer> server;
};

// Preview, purchase and choice are three separate steps: a preview costs nothing, a purchase marks
// the line, and OK makes the marked song the game's.
TEST_F(SongSelectorTest, SongsAreBoughtPreviewedAndChosenByTaps) {
    recordAnalytics();
    openSelector();
    EXPECT_TRUE(item("vorn_march").marked()) << "the game's song to begin with";
    EXPECT_FALSE(item("vorn_anthem").marked());
    EXPECT_TRUE(exists(line("vorn_anthem") + "/priceArea"));

    // Preview: the playing song again stops it; another one switches.
    play("vorn_march");
    seconds(0.1f);
    EXPECT_EQ(playing(), "songs/vorn_march");
    EXPECT_TRUE(item("vorn_march").isPlaying());
    play("vorn_anthem");
    seconds(0.1f);
    EXPECT_EQ(playing(), "songs/vorn_anthem");
    EXPECT_FALSE(item("vorn_march").isPlaying());
    play("vorn_anthem");
    seconds(0.1f);
    EXPECT_EQ(playing(), "");
    EXPECT_FALSE(item("vorn_anthem").isPlaying());

    // Buying: a modal question, the price taken once, the line chosen.
    const int budget = Stocks::budget();
    tap(line("vorn_anthem"));
    seconds(0.5f);
    answer(kBuyOk);
    EXPECT_EQ(Stocks::budget(), budget - 30);
    EXPECT_TRUE(CurrentGame::isOwned(item("vorn_anthem").json));
    EXPECT_FALSE(exists(line("vorn_anthem") + "/priceArea"));
    EXPECT_TRUE(item("vorn_anthem").marked());
    EXPECT_FALSE(item("vorn_march").marked());
    // Previews report nothing; the purchase reports the song.
    const std::vector<std::pair<std::string, std::string>> expected = {{"garage_buy_song", "vorn_anthem"}};
    EXPECT_EQ(reported(), expected);

    tap(std::string(kSelector) + "okButton");
    seconds(0.6f);
    EXPECT_EQ(Music::selectedSong(), "vorn_anthem");
    EXPECT_FALSE(exists("Canvas/SongSelector"));
    // Plays by the game's stored choice, which shows that it outlives the selector that set it.
    Music* music = Music::playSelectedParty();
    EXPECT_EQ(music->musicSource->clip()->name(), "songs/vorn_anthem");
}

TEST_F(SongSelectorTest, ASongNotOnTheDeviceIsDownloadedFromTheBackendThenPlayedAndChosen) {
    startServer();
    // Owned from the start, so the tap on the line marks it without a purchase dialog in between.
    CurrentGame::addOwned(std::string_view("bereket_yolu"), false);
    openSelector();
    EXPECT_FALSE(item("bereket_yolu").isDownloaded);
    EXPECT_EQ(text(line("bereket_yolu") + "/playButton"), "↓");
    tap(line("bereket_yolu"));
    seconds(0.3f);
    ASSERT_TRUE(item("bereket_yolu").marked());
    // The song is chosen once it is here, and the selector closes then.
    tap(std::string(kSelector) + "okButton");
    // The closing of the selector is the sign that the download has finished; checking the file
    // earlier would race with the transfer.
    ASSERT_TRUE(waitFor([] { return !exists("Canvas/SongSelector"); }));
    EXPECT_EQ(readAll(SongFiles::fileOf("bereket_yolu")), readAll(dir / "served/bereket_yolu.mp3"));
    EXPECT_EQ(Music::selectedSong(), "bereket_yolu");
    Music* music = Music::playSelectedParty();
    EXPECT_TRUE(music->musicSource->isPlaying());
    // No "songs/" in front: the clip comes from the downloaded file and not from the program's
    // resources.
    EXPECT_EQ(music->musicSource->clip()->name(), "bereket_yolu");
}

TEST_F(SongSelectorTest, APreviewDownloadsWithProgressAndACancelOrAFailureLeavesNoFile) {
    // A 5 MB song that stalls after its first 64 KB, and one the backend does not have.
    std::string song = readAll(VORN_SOURCE_DIR "/content/mp3/vorn_march.mp3");
    while (song.size() < 5u * 1024 * 1024) song += song;
    SlowSongServer slow(song);
    online(slow.base());
    // The node shares the game's data, so the entries added here are in the list the selector
    // builds its lines from.
    JsonNode songs = CurrentGame::partyData()[CurrentGame::partyShortName()]["songs"];
    for (const char* var : {"held", "cut"}) {
        JsonNode entry = JsonNode::object();
        entry["var"] = var;
        entry["title"] = "SONG_YENI_SAFAK";
        entry["o"] = true;
        songs.add(entry);
    }
    openSelector();
    play("held");
    const std::string percent = std::string(kSelector) + "waitForLoadPanel/downloadProgressText";
    // Waits for the first progress above zero. The stalled transfer then holds the number still,
    // so the checks below do not race with it.
    ASSERT_TRUE(waitFor([&] { return exists(percent) && text(percent) != "%0"; }));
    EXPECT_EQ(text(std::string(kSelector) + "waitForLoadPanel/downloadItemText"),
              Lang::text("SONG_DOWNLOADING", {Lang::text("SONG_YENI_SAFAK")}));
    // 65536 of 5242880 bytes is 1.25 percent, shown without its fraction.
    EXPECT_EQ(text(percent), "%1") << "64 KB of 5 MB";
    EXPECT_FALSE(noSongFileOf("held")) << "its partial file while it runs";
    tap(std::string(kSelector) + "waitForLoadPanel/cancelDownloadButton");
    seconds(0.2f);
    EXPECT_FALSE(exists(std::string(kSelector) + "waitForLoadPanel"));
    // The panel is gone shortly after the tap, but the partial file may take a little longer to
    // go, so its removal is awaited.
    ASSERT_TRUE(waitFor([] { return noSongFileOf("held"); }));
    EXPECT_FALSE(item("held").isDownloaded);
    EXPECT_EQ(playing(), "");

    play("cut");
    ASSERT_TRUE(waitFor([] { return exists(kMessage); }));
    EXPECT_EQ(text(kMessage), Lang::text("SONG_DOWNLOAD_FAILED"));
    // Checked as soon as the message shows, so the clean-up has to be finished by the time the
    // failure is reported.
    EXPECT_TRUE(noSongFileOf("cut"));
    EXPECT_FALSE(item("cut").isDownloaded);
}

TEST_F(SongSelectorTest, ASongNameFromAnInvitedGameThatIsAPathIsNeverFetched) {
    // The device counts as online here, so the refusal below cannot be mistaken for the message
    // about a missing network.
    online("http://127.0.0.1:9/");
    JsonNode entry = JsonNode::object();
    entry["var"] = "../../settings";
    entry["title"] = "SONG_YENI_SAFAK";
    entry["o"] = true;
    CurrentGame::partyData()[CurrentGame::partyShortName()]["songs"].add(entry);
    openSelector();
    engine::GameObject* line = nullptr;
    // Searches the selector's own items by their var, since a lookup by path would take the
    // slashes in it for levels of the scene.
    for (SongItem* song : selector().items()) {
        if (song->var() == "../../settings") line = &song->gameObject();
    }
    ASSERT_NE(line, nullptr);
    EXPECT_FALSE(line->getComponent<SongItem>()->isDownloaded);
    // Its object's name holds the slashes, so the press goes by the button's place.
    click(engine::PathInput::screenPoint(*line->findChild("playButton")));
    seconds(0.3f);
    EXPECT_EQ(text(kMessage), Lang::text("SONG_DOWNLOAD_FAILED"));
    // SetUp leaves this folder uncreated, so even a started partial file would show.
    EXPECT_FALSE(fs::exists(SongFiles::folder())) << "nothing was written anywhere";
}

TEST_F(SongSelectorTest, WithoutANetworkItSaysSoAndStillPlaysWhatItHas) {
    // The fixture's device has no network.
    CurrentGame::addOwned(std::string_view("bereket_yolu"), false);
    openSelector();
    play("bereket_yolu");
    seconds(0.3f);
    // A message of its own, different from that of a failed download, because no transfer was
    // attempted.
    EXPECT_EQ(text(kMessage), Lang::text("SONG_DOWNLOAD_NO_NETWORK"));
    EXPECT_TRUE(noSongFileOf("bereket_yolu"));
    EXPECT_FALSE(item("bereket_yolu").isPlaying());
    // Closes the message so that the next press reaches the selector beneath it.
    tap("Canvas/MessageDialog/insideBgr/buttons/okButton");
    seconds(0.5f);

    play("vorn_march");
    seconds(0.1f);
    EXPECT_EQ(playing(), "songs/vorn_march");

    // Chosen but not here: the selector stays open and the game's song stays.
    tap(line("bereket_yolu"));
    seconds(0.3f);
    // With the song absent and no network, OK has nothing to set: closing here would leave the
    // game with a choice it cannot play.
    tap(std::string(kSelector) + "okButton");
    seconds(0.6f);
    EXPECT_TRUE(exists("Canvas/SongSelector"));
    EXPECT_EQ(Music::selectedSong(), "vorn_march");
}

}  // namespace
}  // namespace vorn::test
