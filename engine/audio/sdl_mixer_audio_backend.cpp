/*
 * Plays sound through SDL_mixer in two ways: clips decoded whole are mixed here voice by voice,
 * while one song at a time is streamed by SDL_mixer itself. Both take their voice numbers from one
 * counter, and isStream tells which side a number belongs to. The audio thread enters through mix,
 * which adds the voices to a buffer that already holds the song. The mutex guards the voices and
 * the pause of all, which that thread shares with the callers.
 */
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_file_info.h"
#include "engine/core/log.h"

namespace engine {

namespace {

// SDL_mixer decodes (OGG, MP3, WAV) into the device's format; the voices are mixed here so
// that every voice can have its own pitch.
class PcmClip : public AudioClipData {
public:
    PcmClip(std::vector<std::int16_t> samples, int channels, int rate)
        : samples(std::move(samples)), channels(channels), rate(rate) {}
    float length() const override { return frames() / static_cast<float>(rate); }
    // A frame is one sample for each channel: 88200 samples in two channels are 44100 frames, one
    // second at 44100 Hz.
    size_t frames() const { return samples.size() / channels; }

    std::vector<std::int16_t> samples;
    int channels;
    int rate;
};

// A song SDL_mixer decodes bit by bit on its audio thread as it plays. The backend's token
// tells whether the mixer is still open to free it in.
class MusicStream : public AudioClipData {
public:
    MusicStream(Mix_Music* music, float length, std::weak_ptr<int> mixerOpen)
        : music(music), length_(length), mixerOpen_(std::move(mixerOpen)) {}
    ~MusicStream() override {
        // Clips are shared, so the last owner may let go after the backend has closed the mixer.
        if (!mixerOpen_.expired()) Mix_FreeMusic(music);
    }
    float length() const override { return length_; }

    Mix_Music* const music;

private:
    float length_;
    std::weak_ptr<int> mixerOpen_;
};

class SdlMixerAudioBackend : public AudioBackend {
public:
    static std::unique_ptr<AudioBackend> open(std::string* error) {
        // Each failure below undoes the steps that succeeded before it, so a null result leaves no
        // audio subsystem open.
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            if (error) *error = std::string("audio init failed: ") + SDL_GetError();
            return nullptr;
        }
        Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
        if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
            if (error) *error = std::string("audio device failed: ") + Mix_GetError();
            Mix_Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return nullptr;
        }
        int rate = 0;
        Uint16 format = 0;
        int channels = 0;
        // The device may open with a rate or channel count other than the one asked for, so clips
        // and mixing use the values reported here. The format has to match, because mixInto treats
        // the buffer as 16-bit samples.
        Mix_QuerySpec(&rate, &format, &channels);
        if (format != AUDIO_S16SYS || channels < 1) {
            if (error) *error = "audio device refused 16-bit samples";
            Mix_CloseAudio();
            Mix_Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return nullptr;
        }
        // The callback is given this object's address, so the object must be on the heap before it
        // is registered. The constructor is private, which rules out make_unique.
        auto backend = std::unique_ptr<SdlMixerAudioBackend>(new SdlMixerAudioBackend(rate, channels));
        // After SDL_mixer's own music, so streamed songs and the voices mixed here sound together.
        Mix_SetPostMix(&SdlMixerAudioBackend::mix, backend.get());
        Log::info("audio device open: " + std::to_string(rate) + " Hz, " + std::to_string(channels) + " channels");
        return backend;
    }

    ~SdlMixerAudioBackend() override {
        // The order matters. The callback is detached first, so the audio thread no longer enters
        // this object. The stream is let go while the mixer is open and can still free it.
        // Dropping the token then tells songs held elsewhere not to free their music once the
        // mixer is closed.
        Mix_SetPostMix(nullptr, nullptr);
        Mix_HaltMusic();
        stream_.reset();
        mixerOpen_.reset();
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    std::shared_ptr<AudioClipData> load(const std::filesystem::path& file, std::string* error) override {
        Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
        if (!chunk) {
            if (error) *error = Mix_GetError();
            return nullptr;
        }
        // The length is in bytes, so 4000 bytes make 2000 samples. The clip keeps its own copy,
        // which is why the chunk can be freed at once.
        std::vector<std::int16_t> samples(chunk->alen / sizeof(std::int16_t));
        std::memcpy(samples.data(), chunk->abuf, samples.size() * sizeof(std::int16_t));
        Mix_FreeChunk(chunk);
        return std::make_shared<PcmClip>(std::move(samples), channels_, rate_);
    }

    // Opening reads the headers only; the decoding happens on the audio thread while it plays.
    std::shared_ptr<AudioClipData> openStream(const std::filesystem::path& file, std::string* error) override {
        Mix_Music* music = Mix_LoadMUS(file.string().c_str());
        if (!music) {
            if (error) *error = Mix_GetError();
            return nullptr;
        }
        double length = Mix_MusicDuration(music);
        // SDL_mixer reports a negative duration when it cannot tell; the file is then measured
        // directly, and 0 stands for a length that neither could find.
        if (length <= 0.0) length = audioFileLength(file).value_or(0.0f);
        return std::make_shared<MusicStream>(music, static_cast<float>(length), mixerOpen_);
    }

    VoiceId play(std::shared_ptr<AudioClipData> clip, const VoiceSettings& settings) override {
        // The type of the data picks the path. Null, an empty clip or data made by another backend
        // ends in 0, no voice.
        if (auto music = std::dynamic_pointer_cast<MusicStream>(clip)) return playStream(std::move(music), settings);
        auto pcm = std::dynamic_pointer_cast<PcmClip>(clip);
        if (!pcm || pcm->frames() == 0) return 0;
        std::lock_guard lock(mutex_);
        const VoiceId id = nextId_++;
        voices_[id] = Voice{std::move(pcm), settings, 0.0, false};
        return id;
    }
    void stop(VoiceId voice) override {
        if (isStream(voice)) {
            endStream();
            return;
        }
        std::lock_guard lock(mutex_);
        voices_.erase(voice);
    }
    void setPaused(VoiceId voice, bool paused) override {
        if (isStream(voice)) {
            streamPaused_ = paused;
            applyStreamPause();
            return;
        }
        std::lock_guard lock(mutex_);
        if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = paused;
    }
    void setVolume(VoiceId voice, float volume) override {
        if (isStream(voice)) {
            streamSettings_.volume = volume;
            // SDL_mixer takes a whole number up to MIX_MAX_VOLUME, which is 128, so 0.5 becomes
            // 64.
            Mix_VolumeMusic(static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
            return;
        }
        std::lock_guard lock(mutex_);
        if (auto it = voices_.find(voice); it != voices_.end()) it->second.settings.volume = volume;
    }
    // A song's number is not in voices_, so a pitch change on a stream has no effect.
    void setPitch(VoiceId voice, float pitch) override {
        std::lock_guard lock(mutex_);
        if (auto it = voices_.find(voice); it != voices_.end()) it->second.settings.pitch = pitch;
    }
    void setLoop(VoiceId voice, bool loop) override {
        if (isStream(voice)) {
            if (streamSettings_.loop == loop) return;
            // SDL_mixer fixes the loop count when a song starts: start it again where it is.
            const double at = Mix_GetMusicPosition(stream_->music);
            streamSettings_.loop = loop;
            // Starting the song again loses its position and its pause, so both are put back. A
            // position that SDL_mixer cannot tell is negative, and the song then begins from the
            // start.
            Mix_PlayMusic(stream_->music, loop ? -1 : 1);
            if (at > 0.0) Mix_SetMusicPosition(at);
            applyStreamPause();
            return;
        }
        std::lock_guard lock(mutex_);
        if (auto it = voices_.find(voice); it != voices_.end()) it->second.settings.loop = loop;
    }
    bool isActive(VoiceId voice) const override {
        // SDL_mixer counts paused music as playing, which fits the rule that a paused voice is
        // active.
        if (isStream(voice)) return Mix_PlayingMusic() != 0;
        std::lock_guard lock(mutex_);
        // The audio thread erases a voice when it ends, so being in the map is enough.
        return voices_.count(voice) > 0;
    }
    float position(VoiceId voice) const override {
        if (isStream(voice)) return static_cast<float>(std::max(0.0, Mix_GetMusicPosition(stream_->music)));
        std::lock_guard lock(mutex_);
        auto it = voices_.find(voice);
        // Counted in clip frames, so it follows the pitch: frame 22050 at 44100 Hz is 0.5 seconds,
        // however fast the voice got there.
        return it == voices_.end() ? 0.0f : static_cast<float>(it->second.frame / rate_);
    }
    void setAllPaused(bool paused) override {
        {
            // Held for the flag only: applyStreamPause locks the same mutex, which one thread must
            // not lock twice.
            std::lock_guard lock(mutex_);
            allPaused_ = paused;
        }
        applyStreamPause();
    }
    // SDL_mixer ends a song without telling this class, so each frame checks for it.
    void update(float /*realSeconds*/) override {
        // A song that has played out lets go of its file.
        if (stream_ && Mix_PlayingMusic() == 0) endStream();
    }

private:
    struct Voice {
        std::shared_ptr<PcmClip> clip;
        VoiceSettings settings;
        // Position in the clip, with a fraction when the pitch puts the voice between two frames.
        double frame;
        bool paused;
    };

    SdlMixerAudioBackend(int rate, int channels) : rate_(rate), channels_(channels) {}

    VoiceId playStream(std::shared_ptr<MusicStream> music, const VoiceSettings& settings) {
        if (Mix_PlayMusic(music->music, settings.loop ? -1 : 1) != 0) {
            Log::warning(std::string("cannot play a song: ") + Mix_GetError());
            return 0;
        }
        Mix_VolumeMusic(static_cast<int>(std::clamp(settings.volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
        {
            std::lock_guard lock(mutex_);
            streamVoice_ = nextId_++;
        }
        // SDL_mixer has already switched to the new song, so the old one can be released. Its
        // number no longer matches streamVoice_, so its source sees it as ended.
        stream_ = std::move(music);
        streamSettings_ = settings;
        streamPaused_ = false;
        // A song started while everything is paused has to begin held.
        applyStreamPause();
        return streamVoice_;
    }
    // True also means that stream_ is set, which setLoop and position rely on when they use it.
    bool isStream(VoiceId voice) const { return stream_ && voice == streamVoice_; }
    void endStream() {
        // Letting go of stream_ would not silence the song by itself, as its clip may still be
        // held elsewhere.
        Mix_HaltMusic();
        stream_.reset();
        streamVoice_ = 0;
    }
    void applyStreamPause() {
        if (!stream_) return;
        bool held = streamPaused_;
        {
            std::lock_guard lock(mutex_);
            // Either pause is enough to hold the song, so releasing one leaves the other in force.
            // The mutex is released before SDL_mixer is called: the audio callback takes it while
            // SDL holds its device lock, and taking the two in the opposite order here could leave
            // both threads waiting.
            held = held || allPaused_;
        }
        if (held) {
            Mix_PauseMusic();
        } else {
            Mix_ResumeMusic();
        }
    }

    static void SDLCALL mix(void* self, Uint8* stream, int bytes) {
        // The pointer is the backend registered in open. The length comes in bytes, so 4096 bytes
        // are 2048 samples.
        static_cast<SdlMixerAudioBackend*>(self)->mixInto(reinterpret_cast<std::int16_t*>(stream),
                                                          bytes / static_cast<int>(sizeof(std::int16_t)));
    }

    // On the audio thread.
    void mixInto(std::int16_t* out, int sampleCount) {
        std::lock_guard lock(mutex_);
        // The buffer grows when needed and never shrinks, so the audio thread seldom allocates.
        if (static_cast<int>(accumulator_.size()) < sampleCount) accumulator_.resize(sampleCount);
        // The stream already holds SDL_mixer's music; the voices are added to it.
        std::copy(out, out + sampleCount, accumulator_.begin());
        const int frames = sampleCount / channels_;
        // A pause of all skips the voices without moving them, so they go on later from the same
        // frame.
        if (!allPaused_) {
            for (auto it = voices_.begin(); it != voices_.end();) {
                if (mixVoice(it->second, frames)) {
                    ++it;
                } else {
                    it = voices_.erase(it);
                }
            }
        }
        for (int i = 0; i < sampleCount; ++i) {
            // Sums are kept in float and limited only here: 30000 + 10000 comes out as 32767
            // instead of wrapping round to a negative sample.
            out[i] = static_cast<std::int16_t>(std::clamp(accumulator_[i], -32768.0f, 32767.0f));
        }
    }

    // Adds the voice to the accumulator; false once a clip that does not loop has ended.
    bool mixVoice(Voice& v, int frames) {
        if (v.paused) return true;
        const PcmClip& clip = *v.clip;
        const double total = static_cast<double>(clip.frames());
        // Clip frames to advance per output frame: 2 plays twice as fast and an octave higher,
        // while 0 stays on one frame, so the voice does not end by itself.
        const double step = std::max(0.0f, v.settings.pitch);
        const float volume = std::clamp(v.settings.volume, 0.0f, 1.0f);
        const std::int16_t* data = clip.samples.data();
        for (int f = 0; f < frames; ++f) {
            if (v.frame >= total) {
                // The false makes mixInto erase the voice, and isActive then reports that it has
                // ended.
                if (!v.settings.loop) return false;
                v.frame -= total;
            }
            const auto i = static_cast<size_t>(v.frame);
            // The last frame blends into the first when looping and into itself otherwise, so the
            // blend does not read past the end.
            const size_t next = i + 1 < clip.frames() ? i + 1 : (v.settings.loop ? 0 : i);
            const float t = static_cast<float>(v.frame - static_cast<double>(i));
            for (int c = 0; c < channels_; ++c) {
                const float a = data[i * channels_ + c];
                const float b = data[next * channels_ + c];
                // Blends linearly between neighbouring frames: at position 2.25, with samples 100
                // and 200, it adds 125 times the volume.
                accumulator_[f * channels_ + c] += (a + (b - a) * t) * volume;
            }
            v.frame += step;
        }
        return true;
    }

    const int rate_;
    const int channels_;
    // Mutable because isActive and position are const and still have to lock it.
    mutable std::mutex mutex_;
    std::unordered_map<VoiceId, Voice> voices_;
    std::vector<float> accumulator_;
    // Starts at 1, as 0 means no voice.
    VoiceId nextId_ = 1;
    bool allPaused_ = false;
    // The one song SDL_mixer streams; touched on the main thread only.
    std::shared_ptr<int> mixerOpen_ = std::make_shared<int>(0);
    std::shared_ptr<MusicStream> stream_;
    VoiceId streamVoice_ = 0;
    VoiceSettings streamSettings_;
    bool streamPaused_ = false;
};

}  // namespace

std::unique_ptr<AudioBackend> createSdlMixerAudioBackend(std::string* error) { return SdlMixerAudioBackend::open(error); }

}  // namespace engine
