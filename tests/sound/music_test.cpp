/*
 * Checks how a chosen song name becomes a playing source: Music::setSelectedSong takes the name,
 * Music::playSelectedParty looks up its clip and starts it, and the tests read the clip's name,
 * the play state and the mute flag back from musicSource. The fixture gives each test a reset game
 * and an empty song folder, so a test must put its files there before it plays. A song that cannot
 * be played is expected to show as a log line and a source that is not playing, never as a null
 * Music.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/frame_loop.h"
#include "engine/core/log.h"
#include "sound/music.h"
#include "sound/vorn_sounds.h"
#include "tests/sound/sound_fixture.h"

namespace vorn::test {
namespace {

class MusicTest : public SoundTest {
protected:
    // Puts a shipped mp3 into the song folder under its own name, as a finished download would.
    // copy_file throws when the target already exists, so call this once per song in a test.
    void download(const std::string& var) {
        std::filesystem::copy_file(kContent / "mp3" / (var + ".mp3"), SongFiles::folder() / (var + ".mp3"));
    }
};

TEST_F(MusicTest, ANewGameStartsWithTheContentsSongAndPlaysItFromTheResources) {
    const std::string start = ContentsData::commonParams()["startSelectedSong"].str();
    ASSERT_FALSE(start.empty());
    // Must come before the first selectedSong() call: reading the song also writes the default
    // into the game document, which the check two lines down relies on.
    EXPECT_FALSE(CurrentGame::json().HasField("selectedSong"));
    EXPECT_EQ(Music::selectedSong(), start);
    EXPECT_EQ(CurrentGame::json()["selectedSong"].str(), start);

    Music* music = Music::playSelectedParty();
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(engine::GameObject::find("Music"), &music->gameObject());
    VornAudioSource* source = music->musicSource.get();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->isMusic());
    EXPECT_TRUE(source->audioSource->isMusic());
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->clip()->name(), "songs/" + start);
}

TEST_F(MusicTest, TheChosenSongPlaysFromWhereItLives) {
    // A resource song wins over a file of the same name; any other song is the downloaded file.
    download("vorn_anthem");
    download("acik_ufuk");
    struct Case {
        const char* song;
        std::string clip;
    };
    for (const Case& c : {Case{"vorn_anthem", "songs/vorn_anthem"}, Case{"acik_ufuk", "acik_ufuk"}}) {
        SCOPED_TRACE(c.song);
        Music::setSelectedSong(c.song);
        EXPECT_EQ(Music::selectedSong(), c.song);
        Music* music = Music::playSelectedParty();
        ASSERT_NE(music, nullptr);
        ASSERT_TRUE(music->musicSource->clip());
        EXPECT_EQ(music->musicSource->clip()->name(), c.clip);
        // Guards against an empty clip that merely carries the right name.
        EXPECT_GT(music->musicSource->clip()->length(), 1.0f);
        EXPECT_TRUE(music->musicSource->isPlaying());
        music->gameObject().destroy();
    }
}

TEST_F(MusicTest, TheNextPartySongReplacesTheOneStillPlayingAndAStoppedSongStaysStopped) {
    // The balcony's song still plays when the road trip's starts: one song is heard, never two.
    download("acik_ufuk");
    Music::setSelectedSong("acik_ufuk");
    Music* first = Music::playSelectedParty();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->musicSource->isPlaying());
    // The starting song comes from the resources and the first one from the song folder, so the
    // swap also crosses the two places a clip can come from.
    Music::setSelectedSong(ContentsData::commonParams()["startSelectedSong"].str());
    Music* second = Music::playSelectedParty();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->musicSource->isPlaying());
    // The replaced Music is still read here and after the frames below, so the test relies on it
    // being stopped but not yet freed.
    EXPECT_FALSE(first->musicSource->isPlaying());
    second->musicSource->stop();
    // Gives per-frame updates a chance to bring a song back; neither the stopped nor the replaced
    // one may start again.
    engine::FrameLoop::runFrames(2);
    EXPECT_FALSE(second->musicSource->isPlaying());
    EXPECT_FALSE(first->musicSource->isPlaying());
}

TEST_F(MusicTest, ASongThatIsNotOnTheDeviceIsLoggedAndNothingPlays) {
    engine::LogCapture log;
    // Bought songs are files only once downloaded; this one never was.
    Music::setSelectedSong("bereket_yolu");
    Music* music = Music::playSelectedParty();
    ASSERT_NE(music, nullptr);
    EXPECT_FALSE(music->musicSource->isPlaying());
    EXPECT_FALSE(music->musicSource->clip());
    EXPECT_TRUE(log.contains("Music not found bereket_yolu"));
    // Nothing was fetched in its place.
    EXPECT_FALSE(std::filesystem::exists(SongFiles::folder() / "bereket_yolu.mp3"));

    // A file that is there but is no sound.
    std::ofstream(SongFiles::folder() / "halay_yolu.mp3") << "half a download";
    // The name is valid and the file exists, so the lookup succeeds and the failure comes from
    // loading the sound, hence a different message from the one above.
    Music::setSelectedSong("halay_yolu");
    music = Music::playSelectedParty();
    ASSERT_NE(music, nullptr);
    EXPECT_FALSE(music->musicSource->isPlaying());
    EXPECT_TRUE(log.contains("Music eror oldu: "));
}

TEST_F(MusicTest, ASongNameNeverReachesOutsideTheSongFolderOrTheSongResources) {
    // A copy of a real song one folder up and a resource outside "songs/".
    std::filesystem::copy_file(kContent / "mp3/acik_ufuk.mp3", folder / "outside.mp3");
    engine::LogCapture log;
    for (const char* name : {"../outside", "..", "", "sub/acik_ufuk", "..\\outside", "/tmp/outside"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(SongFiles::isValidName(name));
        EXPECT_TRUE(SongFiles::fileOf(name).empty());
        // The log line expected after the loop quotes "../outside", so the bad name does get as
        // far as playing and has to be refused there, not in the setter.
        Music::setSelectedSong(name);
        Music* music = Music::playSelectedParty();
        ASSERT_NE(music, nullptr);
        EXPECT_FALSE(music->musicSource->isPlaying());
    }
    // Without an accepted name, a check that refused everything would pass this test too.
    EXPECT_TRUE(SongFiles::isValidName("acik_ufuk"));
    EXPECT_TRUE(log.contains("Music not found ../outside"));
}

TEST_F(MusicTest, WithMusicOffThePartySongPlaysSilentlyAndIsHeardOnceTurnedOn) {
    // Music that is off is muted, not held back: the source runs from the start, and turning music
    // on only has to clear the flag.
    VornSounds::setMusicState(false);
    Music* music = Music::playSelectedParty();
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->musicSource->isPlaying());
    EXPECT_TRUE(music->musicSource->mute());
    VornSounds::setMusicState(true);
    EXPECT_FALSE(music->musicSource->mute());
    EXPECT_TRUE(music->musicSource->isPlaying());
}

}  // namespace
}  // namespace vorn::test
