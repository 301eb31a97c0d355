#pragma once
// A player of one clip on its object: play, stop, pause and resume, volume, pitch, looping
// and mute. A muted source keeps playing silently. Fades run as tweens on the object (so
// they die with it and `Tweens::kill` stops them). The sound stops when the source is
// disabled or destroyed.
#include <memory>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/tween/tween.h"

namespace engine {

class AudioSource : public Component {
public:
    AudioSource() = default;
    explicit AudioSource(std::shared_ptr<AudioClip> clip) : clip_(std::move(clip)) {}
    AudioSource(const AudioSource& other);

    // Music or effects: which player switch governs it (the game applies the switches).
    bool isMusic() const { return isMusic_; }
    void setMusic(bool music) { isMusic_ = music; }

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // Changing the clip stops the sound.
    void setClip(std::shared_ptr<AudioClip> clip);

    void play();
    void stop();
    void pause();
    void resume();
    // Playing and not paused.
    bool isPlaying() const;
    bool isPaused() const { return paused_ && voiceActive(); }
    // Seconds into the clip.
    float time() const;

    float volume() const { return volume_; }
    void setVolume(float volume);
    float pitch() const { return pitch_; }
    void setPitch(float pitch);
    bool loop() const { return loop_; }
    void setLoop(bool loop);
    bool mute() const { return mute_; }
    void setMute(bool mute);
    bool playOnEnable() const { return playOnEnable_; }
    void setPlayOnEnable(bool play) { playOnEnable_ = play; }

    // Moves the volume to `target` over `seconds` of game time (real time with `realTime`).
    TweenHandle fadeVolume(float target, float seconds, bool realTime = false);
    // Plays from volume 0 and raises it to 1; lowers it to 0 and then stops.
    TweenHandle fadePlay(float seconds, bool realTime = false);
    TweenHandle fadeStop(float seconds, bool realTime = false);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    bool voiceActive() const;
    float heardVolume() const { return mute_ ? 0.0f : volume_; }

    std::shared_ptr<AudioClip> clip_;
    bool isMusic_ = false;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool mute_ = false;
    bool playOnEnable_ = false;
    bool paused_ = false;
    VoiceId voice_ = 0;
    int generation_ = -1;
};

}  // namespace engine
