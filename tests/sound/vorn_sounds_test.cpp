#include <gtest/gtest.h>

#include <memory>

#include "engine/platform/sqlite_prefs_store.h"
#include "sound/vorn_sounds.h"
#include "tests/sound/sound_fixture.h"

namespace vorn::test {
namespace {

using VornSoundsTest = SoundTest;

TEST_F(VornSoundsTest, SwitchesAreStoredAndComeBackAfterTheStoreIsReopened) {
    const auto file = folder / "prefs.sqlite";
    engine::PrefsStore::setCurrent(std::make_unique<engine::SqlitePrefsStore>(file));
    // Missing settings read as on.
    EXPECT_TRUE(VornSounds::musicState());
    EXPECT_TRUE(VornSounds::fxState());

    VornSounds::setMusicState(false);
    VornSounds::setFxState(true);
    EXPECT_EQ(engine::PrefsStore::current().getInt("musicState", -1), 0);
    EXPECT_EQ(engine::PrefsStore::current().getInt("fxState", -1), 1);

    // A restart: the old store is closed, a new one opens the same file.
    engine::PrefsStore::setCurrent(std::make_unique<engine::MemoryPrefsStore>());
    engine::PrefsStore::setCurrent(std::make_unique<engine::SqlitePrefsStore>(file));
    EXPECT_FALSE(VornSounds::musicState());
    EXPECT_TRUE(VornSounds::fxState());
    // Sources made after the restart obey the stored switches.
    EXPECT_TRUE(playing("Song", true)->mute());
    EXPECT_FALSE(playing("Kick", false)->mute());

    VornSounds::setMusicState(true);
    VornSounds::setFxState(false);
    engine::PrefsStore::setCurrent(std::make_unique<engine::SqlitePrefsStore>(file));
    EXPECT_TRUE(VornSounds::musicState());
    EXPECT_FALSE(VornSounds::fxState());
}

TEST_F(VornSoundsTest, EachSwitchSilencesItsOwnKindAtOnceAndKeepsNewSourcesSilent) {
    struct Case {
        const char* name;
        bool isMusic;
        void (*set)(bool);
    };
    for (const Case& c : {Case{"music", true, &VornSounds::setMusicState}, Case{"effects", false, &VornSounds::setFxState}}) {
        SCOPED_TRACE(c.name);
        engine::World::reset();
        VornAudioSource* own = playing("Own", c.isMusic);
        VornAudioSource* other = playing("Other", !c.isMusic);
        seconds(0.5f);

        c.set(false);
        EXPECT_TRUE(own->mute());
        EXPECT_FALSE(other->mute());
        // Silenced, not stopped: the song keeps its place.
        EXPECT_TRUE(own->isPlaying());
        EXPECT_GT(own->audioSource->time(), 0.4f);
        VornAudioSource* later = playing("Later", c.isMusic);
        EXPECT_TRUE(later->mute());
        EXPECT_FALSE(playing("OtherLater", !c.isMusic)->mute());

        c.set(true);
        EXPECT_FALSE(own->mute());
        EXPECT_FALSE(later->mute());
        EXPECT_TRUE(own->isPlaying());
        EXPECT_FALSE(other->mute());
    }
}

TEST_F(VornSoundsTest, PauseStopAndMuteReachEveryExistingSourceOfTheirKind) {
    VornAudioSource* song = playing("Song", true);
    VornAudioSource* kick = playing("Kick", false);
    VornAudioSource* whistle = playing("Whistle", false);

    VornSounds::pause();
    for (VornAudioSource* s : {song, kick, whistle}) {
        EXPECT_FALSE(s->isPlaying());
        EXPECT_TRUE(s->audioSource->isPaused());
    }
    const float heldAt = song->audioSource->time();
    seconds(0.5f);
    EXPECT_FLOAT_EQ(song->audioSource->time(), heldAt);
    VornSounds::unPause();
    for (VornAudioSource* s : {song, kick, whistle}) EXPECT_TRUE(s->isPlaying());

    VornSounds::mute(false, true);
    EXPECT_FALSE(song->mute());
    EXPECT_TRUE(kick->mute() && whistle->mute());
    // The helpers leave the player's switches alone.
    EXPECT_TRUE(VornSounds::fxState());
    VornSounds::mute(false, false);
    EXPECT_FALSE(kick->mute());

    VornSounds::stop(false);
    EXPECT_TRUE(song->isPlaying());
    EXPECT_FALSE(kick->isPlaying() || whistle->isPlaying());
    VornSounds::stop(true);
    EXPECT_FALSE(song->isPlaying());

    // A destroyed source is no longer reached.
    kick->gameObject().destroy();
    seconds(0.1f);
    EXPECT_EQ(VornAudioSource::existing().size(), 2u);
    VornSounds::pause();
}

TEST_F(VornSoundsTest, FadesRunOnAudibleSourcesAndMutingEndsThemWhereTheyWereGoing) {
    VornAudioSource* song = playing("Song", true);
    song->stop();
    song->fadePlay(2.0f);
    EXPECT_TRUE(song->isPlaying());
    seconds(1.0f);
    EXPECT_NEAR(song->audioSource->volume(), 0.5f, 0.05f);
    seconds(1.1f);
    EXPECT_FLOAT_EQ(song->audioSource->volume(), 1.0f);

    song->fadeStop(2.0f);
    seconds(1.0f);
    EXPECT_TRUE(song->isPlaying());
    // Turning music off halfway through a fade-out ends it as a stop, so turning music on
    // again brings nothing back.
    VornSounds::setMusicState(false);
    EXPECT_FALSE(song->isPlaying());
    VornSounds::setMusicState(true);
    EXPECT_FALSE(song->isPlaying());

    // Halfway through a fade-in, muting leaves the song at full volume, heard once unmuted.
    song->fadePlay(2.0f);
    seconds(1.0f);
    song->setMute(true);
    EXPECT_FLOAT_EQ(song->audioSource->volume(), 1.0f);
    EXPECT_TRUE(song->isPlaying());
    seconds(1.5f);
    EXPECT_FLOAT_EQ(song->audioSource->volume(), 1.0f);

    // While muted a fade-in starts at once at full volume and a fade-out stops at once.
    song->stop();
    song->fadePlay(2.0f);
    EXPECT_TRUE(song->isPlaying());
    EXPECT_FLOAT_EQ(song->audioSource->volume(), 1.0f);
    song->fadeStop(2.0f);
    EXPECT_FALSE(song->isPlaying());
}

TEST_F(VornSoundsTest, AStoredZeroIsOffAndOnlyTheChangedSwitchIsWritten) {
    engine::PrefsStore::current().setInt("fxState", 0);
    EXPECT_FALSE(VornSounds::fxState());
    EXPECT_TRUE(VornSounds::musicState());
    EXPECT_TRUE(playing("Kick", false)->mute());
    VornSounds::setMusicState(true);
    EXPECT_FALSE(VornSounds::fxState());
}

}  // namespace
}  // namespace vorn::test
