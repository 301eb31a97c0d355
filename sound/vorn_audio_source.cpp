#include "sound/vorn_audio_source.h"

#include "sound/vorn_sounds.h"

namespace vorn {

namespace {

std::vector<VornAudioSource*>& registry() {
    static std::vector<VornAudioSource*> sources;
    return sources;
}

}  // namespace

VornAudioSource::VornAudioSource() { registry().push_back(this); }

VornAudioSource::VornAudioSource(const VornAudioSource& other) : Component(other), isMusic_(other.isMusic_) {
    registry().push_back(this);
}

VornAudioSource::~VornAudioSource() { std::erase(registry(), this); }

std::vector<VornAudioSource*> VornAudioSource::existing() { return registry(); }

engine::AudioSource* VornAudioSource::player() {
    // A player already gone (or an object on its way out) is never replaced.
    if (audioSource || audioSource.isGone() || isDestroying() || gameObject().isDestroying()) return audioSource.get();
    engine::AudioSource* found = gameObject().getComponent<engine::AudioSource>();
    if (!found) found = gameObject().addComponent<engine::AudioSource>();
    found->setMusic(isMusic_);
    audioSource = found;
    return found;
}

void VornAudioSource::awake() { player(); }

void VornAudioSource::onEnable() { setMute(!VornSounds::state(isMusic_)); }

void VornAudioSource::setMusic(bool music) {
    const bool changed = music != isMusic_;
    isMusic_ = music;
    if (auto* source = player()) source->setMusic(music);
    // Now governed by the other switch.
    if (changed && isActiveAndEnabled()) setMute(!VornSounds::state(music));
}

void VornAudioSource::play() {
    // A fade-out still running would stop this new play at its end.
    fade_.kill();
    if (auto* source = player()) source->play();
}

void VornAudioSource::stop() {
    fade_.kill();
    if (auto* source = player()) source->stop();
}

void VornAudioSource::pause() {
    if (auto* source = player()) source->pause();
}

void VornAudioSource::unPause() {
    if (auto* source = player()) source->resume();
}

bool VornAudioSource::isPlaying() const {
    const auto* source = player();
    return source && source->isPlaying();
}

bool VornAudioSource::mute() const {
    const auto* source = player();
    return source && source->mute();
}

void VornAudioSource::setMute(bool mute) {
    auto* source = player();
    if (!source || source->mute() == mute) return;
    // A fade cut short still ends where it was going: a fade-out stops, a fade-in is at full
    // volume, so switching the sound back on never brings back a sound that was meant to end.
    fade_.kill(true);
    source->setMute(mute);
}

float VornAudioSource::pitch() const {
    const auto* source = player();
    return source ? source->pitch() : 1.0f;
}

void VornAudioSource::setPitch(float pitch) {
    if (auto* source = player()) source->setPitch(pitch);
}

std::shared_ptr<engine::AudioClip> VornAudioSource::clip() const {
    const auto* source = player();
    return source ? source->clip() : nullptr;
}

void VornAudioSource::setClip(std::shared_ptr<engine::AudioClip> clip) {
    if (auto* source = player()) source->setClip(std::move(clip));
}

void VornAudioSource::fadePlay(float _fadeDuration) {
    auto* source = player();
    if (!source) return;
    fade_.kill();
    if (source->mute()) {
        // Silent for now, heard at full volume once the switch is turned on again.
        source->setVolume(1.0f);
        source->play();
        return;
    }
    fade_ = source->fadePlay(_fadeDuration);
}

void VornAudioSource::fadeStop(float _fadeDuration) {
    auto* source = player();
    if (!source) return;
    fade_.kill();
    if (source->mute()) {
        // Nothing to hear fading: stop now rather than keep playing silently.
        source->stop();
        return;
    }
    fade_ = source->fadeStop(_fadeDuration);
}

}  // namespace vorn
