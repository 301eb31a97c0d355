#pragma once
// A game sound: the player on its object, governed by the player's music or effects switch.
// Every existing source is known to `VornSounds`, which pauses, stops and mutes them by kind.
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/tween/tween.h"

namespace vorn {

class VornAudioSource : public engine::Component {
public:
    VornAudioSource();
    VornAudioSource(const VornAudioSource& other);
    ~VornAudioSource() override;

    // The platform player on the same object; added when the object has none.
    engine::Handle<engine::AudioSource> audioSource;

    // Music or effects; a source that changes kind obeys the other switch from then on.
    bool isMusic() const { return isMusic_; }
    void setMusic(bool music);

    void play();
    void stop();
    void pause();
    void unPause();
    bool isPlaying() const;

    bool mute() const;
    void setMute(bool mute);
    float pitch() const;
    void setPitch(float pitch);
    std::shared_ptr<engine::AudioClip> clip() const;
    void setClip(std::shared_ptr<engine::AudioClip> clip);

    // Over game time. A muted source has no fade to hear: it starts at full volume, or stops.
    void fadePlay(float _fadeDuration);
    void fadeStop(float _fadeDuration);

    // Every source alive now, in creation order.
    static std::vector<VornAudioSource*> existing();

protected:
    void awake() override;
    void onEnable() override;

private:
    engine::AudioSource* player();
    engine::AudioSource* player() const { return audioSource.get(); }

    bool isMusic_ = false;
    engine::TweenHandle fade_;
};

}  // namespace vorn
