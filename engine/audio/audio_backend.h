#pragma once
// What plays the sounds: decodes files into clip data and mixes voices. The app chooses one
// (SDL_mixer on a desktop, the silent one headless); game code only meets AudioSource.
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

// Decoded or measured sound, owned by the backend that made it.
class AudioClipData {
public:
    virtual ~AudioClipData() = default;
    virtual float length() const = 0;
};

using VoiceId = int;

struct VoiceSettings {
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Null, with the reason in `error`, for a file the backend cannot read.
    virtual std::shared_ptr<AudioClipData> load(const std::filesystem::path& file, std::string* error) = 0;
    // A long sound (a song) played from its file as it goes rather than decoded whole up front,
    // so starting it never holds up a frame. One stream plays at a time: playing a stream stops
    // the one before. A stream plays at its own speed (pitch is ignored).
    virtual std::shared_ptr<AudioClipData> openStream(const std::filesystem::path& file, std::string* error) = 0;

    // A new voice playing the clip from its start; 0 when nothing can play.
    virtual VoiceId play(std::shared_ptr<AudioClipData> clip, const VoiceSettings& settings) = 0;
    virtual void stop(VoiceId voice) = 0;
    virtual void setPaused(VoiceId voice, bool paused) = 0;
    virtual void setVolume(VoiceId voice, float volume) = 0;
    virtual void setPitch(VoiceId voice, float pitch) = 0;
    virtual void setLoop(VoiceId voice, bool loop) = 0;
    // True from play until the end of a clip that does not loop, or a stop; paused counts.
    virtual bool isActive(VoiceId voice) const = 0;
    // Seconds into the clip.
    virtual float position(VoiceId voice) const = 0;

    // Holds or releases every voice at once.
    virtual void setAllPaused(bool paused) = 0;
    // Called once per frame with the real frame time.
    virtual void update(float /*realSeconds*/) {}
};

// The headless backend: no device and no sound, but clips have their real lengths and
// voices play through them in real time, so logic that waits on sounds behaves the same.
std::unique_ptr<AudioBackend> createSilentAudioBackend();

// SDL_mixer on the default audio device. Null, with the reason in `error`, when no device opens.
std::unique_ptr<AudioBackend> createSdlMixerAudioBackend(std::string* error = nullptr);

}  // namespace engine
