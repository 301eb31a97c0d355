/*
 * Plays audio without making a sound: a clip is reduced to its measured length, and a voice is a
 * clock running against that length. Loading gives a clip, play turns it into a voice under a new
 * id, and update moves the voices on and drops the ones that have finished. The other calls look a
 * voice up by id, so an id that has ended or was stopped is simply ignored. Without calls to
 * update, no voice advances or ends.
 */
#include <cmath>
#include <unordered_map>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_file_info.h"

namespace engine {

namespace {

// Carries no samples, only the length and whether it was opened as a stream.
class MeasuredClip : public AudioClipData {
public:
    MeasuredClip(float length, bool stream) : length_(length), stream_(stream) {}
    float length() const override { return length_; }
    bool stream() const { return stream_; }

private:
    float length_;
    bool stream_;
};

class SilentAudioBackend : public AudioBackend {
public:
    std::shared_ptr<AudioClipData> load(const std::filesystem::path& file, std::string* error) override {
        return measure(file, false, error);
    }
    std::shared_ptr<AudioClipData> openStream(const std::filesystem::path& file, std::string* error) override {
        return measure(file, true, error);
    }

    VoiceId play(std::shared_ptr<AudioClipData> clip, const VoiceSettings& settings) override {
        auto measured = std::dynamic_pointer_cast<MeasuredClip>(clip);
        // A null clip, or one that is not a MeasuredClip, gets id 0. Real voices count from 1.
        if (!measured) return 0;
        const VoiceId id = nextId_++;
        if (measured->stream()) {
            // One stream plays at a time, so a new one replaces the last. If that one already
            // ended, or there was none (id 0), the erase finds nothing.
            voices_.erase(streamVoice_);
            streamVoice_ = id;
        }
        voices_[id] = Voice{std::move(measured), settings, 0.0f, false};
        return id;
    }
    void stop(VoiceId voice) override { voices_.erase(voice); }
    void setPaused(VoiceId voice, bool paused) override {
        if (auto* v = find(voice)) v->paused = paused;
    }
    void setVolume(VoiceId voice, float volume) override {
        if (auto* v = find(voice)) v->settings.volume = volume;
    }
    void setPitch(VoiceId voice, float pitch) override {
        if (auto* v = find(voice)) v->settings.pitch = pitch;
    }
    void setLoop(VoiceId voice, bool loop) override {
        if (auto* v = find(voice)) v->settings.loop = loop;
    }
    bool isActive(VoiceId voice) const override { return voices_.count(voice) > 0; }
    float position(VoiceId voice) const override {
        auto it = voices_.find(voice);
        return it == voices_.end() ? 0.0f : it->second.position;
    }
    // Kept apart from each voice's own flag, so resuming all audio leaves individually paused
    // voices paused.
    void setAllPaused(bool paused) override { allPaused_ = paused; }

    void update(float realSeconds) override {
        if (allPaused_) return;
        for (auto it = voices_.begin(); it != voices_.end();) {
            Voice& v = it->second;
            const float length = v.clip->length();
            // Streams ignore pitch. A negative pitch counts as 0, which holds the clip in place
            // instead of running it backwards.
            const float speed = v.clip->stream() ? 1.0f : std::max(0.0f, v.settings.pitch);
            if (!v.paused) v.position += realSeconds * speed;
            if (v.position >= length) {
                // A zero-length clip ends even when looping, since fmod by 0 would give NaN.
                if (!v.settings.loop || length <= 0.0f) {
                    it = voices_.erase(it);
                    continue;
                }
                // Keeps the overshoot so loops stay in time: with length 2.0, position 2.15
                // becomes 0.15.
                v.position = std::fmod(v.position, length);
            }
            ++it;
        }
    }

private:
    struct Voice {
        std::shared_ptr<MeasuredClip> clip;
        VoiceSettings settings;
        float position;
        bool paused;
    };
    static std::shared_ptr<AudioClipData> measure(const std::filesystem::path& file, bool stream, std::string* error) {
        const auto length = audioFileLength(file);
        if (!length) {
            if (error) *error = "not a readable OGG, MP3 or WAV file: " + file.string();
            return nullptr;
        }
        return std::make_shared<MeasuredClip>(*length, stream);
    }
    // The pointer is good only until that voice is erased. Null means the id has no voice.
    Voice* find(VoiceId id) {
        auto it = voices_.find(id);
        return it == voices_.end() ? nullptr : &it->second;
    }

    std::unordered_map<VoiceId, Voice> voices_;
    VoiceId nextId_ = 1;
    VoiceId streamVoice_ = 0;
    bool allPaused_ = false;
};

}  // namespace

std::unique_ptr<AudioBackend> createSilentAudioBackend() { return std::make_unique<SilentAudioBackend>(); }

}  // namespace engine
