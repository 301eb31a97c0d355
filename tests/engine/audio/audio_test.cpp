/*
 * Checks clip lengths, playback, pausing, fades, resource lookup and streaming of the audio layer,
 * without audible output. Tests write small silent WAV files or use songs from the content folder,
 * turn them into clips and play these through sources on game objects. Sources hand their voices
 * to the current backend: a silent one that just keeps time, a counting wrapper around it, or the
 * SDL mixer on a dummy device. Backend, all-pause flag and resource folders are shared by the
 * process, so fixture or test sets them back. A clip is loaded after its backend is set, and the
 * world is reset before that backend is replaced.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_file_info.h"
#include "engine/audio/audio_source.h"
#include "engine/core/audio_pause.h"
#include "engine/core/frame_loop.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;

const std::filesystem::path kContent = VORN_SOURCE_DIR "/content";

// Test programs run side by side: each process writes its files in a folder of its own.
std::filesystem::path scratchFolder() {
    // The process id keeps the names of programs running at the same time apart. Creating a folder
    // that exists is no error, so this can be called again for each file.
    const auto folder = std::filesystem::temp_directory_path() / ("vorn_audio_test_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    return folder;
}

// A mono 16-bit WAV of `samples` silent samples at `rate`.
std::filesystem::path writeWav(const std::string& name, int rate, int samples) {
    const auto path = scratchFolder() / name;
    std::ofstream out(path, std::ios::binary);
    // Numbers go out as they lie in memory, which is the byte order WAV wants on a little-endian
    // machine.
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out << "RIFF";
    // The RIFF size counts what follows its own 8 bytes: 36 bytes of header and 2 bytes per
    // sample. For 4000 samples that is 8036.
    u32(36 + samples * 2);
    out << "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    // Bytes per second, from which a reader gets the length: 4000 samples at 8000 Hz are 8000
    // bytes at 16000 per second, so 0.5 s.
    u32(rate * 2);
    u16(2);
    u16(16);
    out << "data";
    u32(samples * 2);
    for (int i = 0; i < samples; ++i) u16(0);
    // The stream is a local and closes on return, so the caller finds a complete file.
    return path;
}

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::reset();
        // With no backend given, sources run on silent timekeeping, so the tests need no sound
        // device.
        engine::Audio::setBackend(nullptr);
        engine::AudioPause::setPaused(false);
    }
    void TearDown() override {
        // Sources go before the folder their clips were read from is removed.
        engine::World::reset();
        engine::AudioPause::setPaused(false);
        std::filesystem::remove_all(scratchFolder());
    }
    static AudioSource* source(std::shared_ptr<AudioClip> clip) {
        // The world owns the object, so the returned pointer is good until the object is destroyed
        // or the world is reset.
        return engine::GameObject::create("Speaker")->addComponent<AudioSource>(std::move(clip));
    }
    // Adding 0.5 rounds to the nearest frame, since the cast alone cuts down: 0.75 s gives 45
    // frames, 0.1 s gives 6.
    static void runSeconds(float seconds) { engine::FrameLoop::runFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }
};

TEST_F(AudioTest, LengthsComeFromTheFilesThemselves) {
    const auto wav = writeWav("vorn_half_second.wav", 8000, 4000);
    // The length comes as an optional; it is checked first because reading an empty one is
    // undefined.
    ASSERT_TRUE(engine::audioFileLength(wav));
    EXPECT_FLOAT_EQ(*engine::audioFileLength(wav), 0.5f);

    // The same song as OGG (a resource) and as MP3 (a download) plays equally long.
    const auto ogg = engine::audioFileLength(kContent / "assets/songs/acik_ufuk.ogg");
    const auto mp3 = engine::audioFileLength(kContent / "mp3/acik_ufuk.mp3");
    ASSERT_TRUE(ogg && mp3);
    EXPECT_GT(*ogg, 2.0f);
    // The two encodings need not hold exactly the same number of samples, hence the tolerance.
    EXPECT_NEAR(*ogg, *mp3, 0.15f);

    EXPECT_FALSE(engine::audioDataLength("not a sound at all"));
    EXPECT_FALSE(engine::audioFileLength(kContent / "no-such-file.ogg"));
}

TEST_F(AudioTest, SilentSourcePlaysForTheClipsLengthAndLoopsWhenAsked) {
    auto clip = AudioClip::fromFile(writeWav("vorn_one_second.wav", 8000, 8000));
    ASSERT_TRUE(clip);
    EXPECT_FLOAT_EQ(clip->length(), 1.0f);
    // Three sources share one clip, yet each keeps its own place, pitch and loop setting.
    AudioSource* once = source(clip);
    AudioSource* looping = source(clip);
    looping->setLoop(true);
    AudioSource* fast = source(clip);
    fast->setPitch(2.0f);
    once->play();
    looping->play();
    fast->play();
    // At double pitch the 1 s clip is over after 0.5 s, while the source at normal pitch stands at
    // 0.75 s.
    runSeconds(0.75f);
    EXPECT_TRUE(once->isPlaying());
    EXPECT_NEAR(once->time(), 0.75f, 0.02f);
    EXPECT_FALSE(fast->isPlaying()) << "twice the pitch, half the time";
    // 1.25 s in total: the plain source ended at 1 s, and the looping one wrapped round to 0.25 s.
    runSeconds(0.5f);
    EXPECT_FALSE(once->isPlaying());
    EXPECT_TRUE(looping->isPlaying());
    EXPECT_NEAR(looping->time(), 0.25f, 0.02f);
}

TEST_F(AudioTest, PausedSoundsHoldTheirPlaceAlsoWhenAllAudioIsPaused) {
    auto clip = AudioClip::fromFile(writeWav("vorn_one_second.wav", 8000, 8000));
    AudioSource* a = source(clip);
    AudioSource* b = source(clip);
    a->play();
    b->play();
    runSeconds(0.25f);
    // One source is paused by itself, the other just by the pause of all audio. Both must stay at
    // 0.25 s through the 2 s that follow, twice the clip's length.
    a->pause();
    EXPECT_FALSE(a->isPlaying());
    EXPECT_TRUE(a->isPaused());
    engine::AudioPause::setPaused(true);
    runSeconds(2.0f);
    EXPECT_TRUE(b->isPaused() || b->isPlaying()) << "all-pause keeps the voice";
    EXPECT_NEAR(b->time(), 0.25f, 0.02f);
    engine::AudioPause::setPaused(false);
    a->resume();
    // Both go on from 0.25 s, so half a second later they stand at 0.75 s.
    runSeconds(0.5f);
    EXPECT_NEAR(a->time(), 0.75f, 0.02f);
    EXPECT_NEAR(b->time(), 0.75f, 0.02f);

    // A muted source goes on silently; time scale 0 does not hold sounds.
    b->setMute(true);
    engine::Time::setTimeScale(0.0f);
    // 6 more frames bring the place from 0.75 to 0.85 s, still inside the 1 s clip.
    runSeconds(0.1f);
    EXPECT_TRUE(b->isPlaying());
    EXPECT_NEAR(b->time(), 0.85f, 0.02f);
    engine::Time::setTimeScale(1.0f);
}

TEST_F(AudioTest, FadesRunThroughTweens) {
    // 8000 samples at 800 Hz make 10 s from a small file, long enough that the clip cannot end
    // during the fades.
    auto clip = AudioClip::fromFile(writeWav("vorn_ten_seconds.wav", 800, 8000));
    AudioSource* music = source(clip);
    music->setMusic(true);
    music->fadePlay(1.0f);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FLOAT_EQ(music->volume(), 0.0f);
    runSeconds(0.5f);
    EXPECT_NEAR(music->volume(), 0.5f, 0.05f);
    // 1.1 s in total, past the end of the 1 s fade, so the volume must have arrived at exactly 1.
    runSeconds(0.6f);
    EXPECT_FLOAT_EQ(music->volume(), 1.0f);

    music->fadeStop(0.5f);
    // Halfway through the fade-out the sound still plays at about half volume; it stops once the
    // fade is done.
    runSeconds(0.25f);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_LT(music->volume(), 0.75f);
    runSeconds(0.4f);
    EXPECT_FALSE(music->isPlaying());
    EXPECT_FLOAT_EQ(music->volume(), 0.0f);
}

TEST_F(AudioTest, ClipsComeFromResourceFoldersByPath) {
    // The folder list outlives a test, so it is emptied before use and again at the end.
    AudioClip::clearResourceFolders();
    AudioClip::addResourceFolder(kContent / "assets");
    std::string error;
    auto song = AudioClip::fromResource("songs/acik_ufuk", &error);
    ASSERT_TRUE(song) << error;
    EXPECT_EQ(song->name(), "songs/acik_ufuk");
    EXPECT_GT(song->length(), 2.0f);
    // A song of that name does lie in the mp3 folder beside assets; the error text shows that the
    // path itself is refused, not that a file was not found.
    EXPECT_FALSE(AudioClip::fromResource("../mp3/acik_ufuk", &error));
    EXPECT_EQ(error, "invalid resource path: ../mp3/acik_ufuk");
    EXPECT_FALSE(AudioClip::fromResource("songs/missing", &error));
    EXPECT_EQ(error, "no sound resource songs/missing");

    AudioClip::clearResourceFolders();
}

// Counts the voices the sources keep on the backend.
class CountingBackend : public engine::AudioBackend {
public:
    std::shared_ptr<engine::AudioClipData> load(const std::filesystem::path& f, std::string* e) override {
        return inner_->load(f, e);
    }
    std::shared_ptr<engine::AudioClipData> openStream(const std::filesystem::path& f, std::string* e) override {
        return inner_->openStream(f, e);
    }
    engine::VoiceId play(std::shared_ptr<engine::AudioClipData> c, const engine::VoiceSettings& s) override {
        const engine::VoiceId id = inner_->play(std::move(c), s);
        ++*live;
        return id;
    }
    void stop(engine::VoiceId v) override {
        // Asked before the inner stop, after which the voice would no longer be active. Stopping
        // an ended voice leaves the count alone, so the count fits clips that outlast the test.
        if (inner_->isActive(v)) --*live;
        inner_->stop(v);
    }
    void setPaused(engine::VoiceId v, bool p) override { inner_->setPaused(v, p); }
    void setVolume(engine::VoiceId v, float x) override { inner_->setVolume(v, x); }
    void setPitch(engine::VoiceId v, float x) override { inner_->setPitch(v, x); }
    void setLoop(engine::VoiceId v, bool l) override { inner_->setLoop(v, l); }
    bool isActive(engine::VoiceId v) const override { return inner_->isActive(v); }
    float position(engine::VoiceId v) const override { return inner_->position(v); }
    void setAllPaused(bool p) override { inner_->setAllPaused(p); }

    // Shared, so a test can keep reading the count after handing the backend over.
    std::shared_ptr<int> live = std::make_shared<int>(0);

private:
    std::unique_ptr<engine::AudioBackend> inner_ = engine::createSilentAudioBackend();
};

TEST_F(AudioTest, DisabledOrDestroyedSourcesStopTheirSound) {
    auto backend = std::make_unique<CountingBackend>();
    // Taken before the move, which leaves this pointer empty.
    auto live = backend->live;
    engine::Audio::setBackend(std::move(backend));
    auto clip = AudioClip::fromFile(writeWav("vorn_ten_seconds.wav", 800, 8000));
    AudioSource* a = source(clip);
    AudioSource* b = source(clip);
    b->setPlayOnEnable(true);
    a->play();
    b->play();
    EXPECT_EQ(*live, 2);
    b->gameObject().setActive(false);
    EXPECT_EQ(*live, 1);
    b->gameObject().setActive(true);
    EXPECT_EQ(*live, 2) << "plays again when enabled";
    a->gameObject().destroy();
    b->gameObject().destroy();
    // destroy waits for the end of the frame, so the voices are released once a frame has run.
    engine::FrameLoop::runFrames(1);
    EXPECT_EQ(*live, 0);
    engine::Audio::setBackend(nullptr);
}

// The real mixer on SDL's dummy device: decodes what the silent backend only measures.
TEST_F(AudioTest, SdlMixerDecodesToTheSameLengthAndPlays) {
    // SDL picks its driver when audio is opened, so this must be set before the mixer is created.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    auto mixer = engine::createSdlMixerAudioBackend(&error);
    ASSERT_TRUE(mixer) << error;
    engine::Audio::setBackend(std::move(mixer));
    for (const char* file : {"assets/songs/acik_ufuk.ogg", "mp3/acik_ufuk.mp3"}) {
        auto clip = AudioClip::fromFile(kContent / file, &error);
        ASSERT_TRUE(clip) << file << ": " << error;
        EXPECT_NEAR(clip->length(), *engine::audioFileLength(kContent / file), 0.1f) << file;
        AudioSource* speaker = source(clip);
        speaker->setPitch(1.3f);
        speaker->play();
        EXPECT_TRUE(speaker->isPlaying());
        speaker->stop();
        EXPECT_FALSE(speaker->isPlaying());
    }
    // The sources are destroyed while the mixer they played on is still in place.
    engine::World::reset();
    engine::Audio::setBackend(nullptr);
}

// Songs are streamed from their files; both backends keep one stream at a time and tell the
// same story of playing and stopped.
TEST_F(AudioTest, AStreamedSongPlaysStopsAndIsReplacedByTheNextOnEveryBackend) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The temporary stream closes at the end of this statement, leaving a file that has an mp3
    // name but no mp3 data.
    std::ofstream(scratchFolder() / "cut.mp3") << "half a download";
    for (const bool mixer : {false, true}) {
        SCOPED_TRACE(mixer ? "SDL_mixer" : "silent");
        std::string error;
        if (mixer) {
            auto backend = engine::createSdlMixerAudioBackend(&error);
            ASSERT_TRUE(backend) << error;
            engine::Audio::setBackend(std::move(backend));
        } else {
            engine::Audio::setBackend(nullptr);
        }
        auto first = AudioClip::streamFile(kContent / "mp3/acik_ufuk.mp3", &error);
        ASSERT_TRUE(first) << error;
        EXPECT_NEAR(first->length(), *engine::audioFileLength(kContent / "mp3/acik_ufuk.mp3"), 0.1f);
        AudioClip::addResourceFolder(kContent / "assets");
        auto second = AudioClip::streamResource("songs/acik_ufuk", &error);
        // The folder is needed just for the lookup; the stream goes on playing without it.
        AudioClip::clearResourceFolders();
        ASSERT_TRUE(second) << error;
        EXPECT_EQ(second->name(), "songs/acik_ufuk");

        AudioSource* a = source(first);
        AudioSource* b = source(second);
        // Loaded whole rather than streamed, so it does not take the place of the song. At 1 s it
        // outlasts the few frames run here.
        AudioSource* effect = source(AudioClip::fromFile(writeWav("click.wav", 8000, 8000)));
        a->play();
        effect->play();
        engine::FrameLoop::runFrames(2);
        EXPECT_TRUE(a->isPlaying());
        a->pause();
        EXPECT_TRUE(a->isPaused());
        a->resume();
        EXPECT_TRUE(a->isPlaying());
        b->play();
        EXPECT_TRUE(b->isPlaying());
        EXPECT_FALSE(a->isPlaying()) << "the next song replaces the one before";
        EXPECT_TRUE(effect->isPlaying()) << "an effect plays on beside the song";
        b->stop();
        engine::FrameLoop::runFrames(1);
        EXPECT_FALSE(b->isPlaying());
        // Stopping the second song does not bring back the one it replaced.
        EXPECT_FALSE(a->isPlaying());

        for (const char* bad : {"cut.mp3", "missing.mp3"}) {
            SCOPED_TRACE(bad);
            // Cleared for each file, so a text found afterwards comes from this attempt.
            error.clear();
            EXPECT_FALSE(AudioClip::streamFile(scratchFolder() / bad, &error));
            EXPECT_FALSE(error.empty());
        }
        engine::World::reset();
    }
    engine::Audio::setBackend(nullptr);
}

TEST_F(AudioTest, AStreamedSongEndsAtItsLengthAndIgnoresPitch) {
    auto song = AudioClip::streamFile(writeWav("short.wav", 8000, 8000), nullptr);
    ASSERT_TRUE(song);
    EXPECT_NEAR(song->length(), 1.0f, 0.01f);
    AudioSource* speaker = source(song);
    speaker->setPitch(2.0f);
    speaker->play();
    // At double speed the 1 s song would have ended at 0.5 s. The later check comes at 1.2 s, past
    // its real end.
    runSeconds(0.8f);
    EXPECT_TRUE(speaker->isPlaying()) << "at its own speed, not twice as fast";
    runSeconds(0.4f);
    EXPECT_FALSE(speaker->isPlaying());
}

}  // namespace
