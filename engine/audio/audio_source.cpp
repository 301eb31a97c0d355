/*
 * Plays one clip through a voice of the current backend. The source keeps its own settings and
 * passes changes on only while its voice is active, so what is set in silence takes effect at the
 * next play. A voice number means something only together with the backend generation it came
 * from, and voiceActive checks both. Fades are tweens that drive setVolume.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/audio/audio.h"
#include "engine/tween/tweens.h"

namespace engine {

// The copy takes the clip and the settings but not the voice, so it starts silent and cannot stop
// or change the original's sound.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip_(other.clip_),
      isMusic_(other.isMusic_),
      volume_(other.volume_),
      pitch_(other.pitch_),
      loop_(other.loop_),
      mute_(other.mute_),
      playOnEnable_(other.playOnEnable_) {}

bool AudioSource::voiceActive() const {
    // The generation is compared before the backend is asked, because a new backend may give the
    // same number to another sound.
    return voice_ != 0 && generation_ == Audio::generation() && Audio::backend().isActive(voice_);
}

void AudioSource::setClip(std::shared_ptr<AudioClip> clip) {
    stop();
    clip_ = std::move(clip);
}

void AudioSource::play() {
    stop();
    if (!clip_ || !clip_->data()) return;
    voice_ = Audio::backend().play(clip_->data(), VoiceSettings{heardVolume(), pitch_, loop_});
    generation_ = Audio::generation();
}

void AudioSource::stop() {
    if (voiceActive()) Audio::backend().stop(voice_);
    voice_ = 0;
    paused_ = false;
}

void AudioSource::pause() {
    if (!voiceActive()) return;
    paused_ = true;
    Audio::backend().setPaused(voice_, true);
}

void AudioSource::resume() {
    if (!voiceActive()) return;
    paused_ = false;
    Audio::backend().setPaused(voice_, false);
}

bool AudioSource::isPlaying() const { return !paused_ && voiceActive(); }

float AudioSource::time() const { return voiceActive() ? Audio::backend().position(voice_) : 0.0f; }

void AudioSource::setVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (voiceActive()) Audio::backend().setVolume(voice_, heardVolume());
}

void AudioSource::setPitch(float pitch) {
    pitch_ = std::max(0.0f, pitch);
    if (voiceActive()) Audio::backend().setPitch(voice_, pitch_);
}

void AudioSource::setLoop(bool loop) {
    loop_ = loop;
    if (voiceActive()) Audio::backend().setLoop(voice_, loop);
}

void AudioSource::setMute(bool mute) {
    mute_ = mute;
    if (voiceActive()) Audio::backend().setVolume(voice_, heardVolume());
}

TweenHandle AudioSource::fadeVolume(float target, float seconds, bool realTime) {
    // The tween's callbacks hold a handle rather than this, so they do nothing once the source is
    // gone.
    Handle<AudioSource> self(this);
    auto tween = Tweens::to<float>([self] { return self ? self->volume() : 0.0f; },
                                   [self](float v) {
                                       if (self) self->setVolume(v);
                                   },
                                   target, seconds, &gameObject());
    tween.setEase(Ease::Linear).setRealTime(realTime);
    return tween;
}

TweenHandle AudioSource::fadePlay(float seconds, bool realTime) {
    // Set before play, so that the voice starts silent instead of sounding briefly at the old
    // volume.
    setVolume(0.0f);
    play();
    return fadeVolume(1.0f, seconds, realTime);
}

// The volume stays at 0 afterwards: a plain play is then silent until setVolume or fadePlay raises
// it.
TweenHandle AudioSource::fadeStop(float seconds, bool realTime) {
    Handle<AudioSource> self(this);
    auto tween = fadeVolume(0.0f, seconds, realTime);
    tween.onComplete([self] {
        if (self) self->stop();
    });
    return tween;
}

void AudioSource::onEnable() {
    if (playOnEnable_) play();
}

void AudioSource::onDisable() { stop(); }

}  // namespace engine
