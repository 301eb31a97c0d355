/*
 * Keeps two on/off switches in the device preferences and applies pause, stop and mute to the live
 * sources. A switch change goes through writeSwitch, which mutes or unmutes the sources of that
 * kind and then saves the value. The loops run over a copy of the source list, because existing()
 * returns it by value.
 */
#include "sound/vorn_sounds.h"

#include "engine/platform/prefs_store.h"
#include "sound/vorn_audio_source.h"

namespace vorn {

namespace {

bool readSwitch(const char* key) { return engine::PrefsStore::current().getInt(key, 1) != 0; }

void writeSwitch(const char* key, bool isMusic, bool on) {
    // mute takes the opposite of the switch: turning music on calls mute(true, false).
    VornSounds::mute(isMusic, !on);
    engine::PrefsStore& store = engine::PrefsStore::current();
    store.setInt(key, on ? 1 : 0);
    store.save();
}

}  // namespace

bool VornSounds::musicState() { return readSwitch(kMusicStateKey); }
void VornSounds::setMusicState(bool on) { writeSwitch(kMusicStateKey, true, on); }
bool VornSounds::fxState() { return readSwitch(kFxStateKey); }
void VornSounds::setFxState(bool on) { writeSwitch(kFxStateKey, false, on); }

void VornSounds::pause() {
    for (VornAudioSource* source : VornAudioSource::existing()) source->pause();
}

void VornSounds::unPause() {
    for (VornAudioSource* source : VornAudioSource::existing()) source->unPause();
}

void VornSounds::stop(bool _isMusic) {
    for (VornAudioSource* source : VornAudioSource::existing()) {
        if (source->isMusic() == _isMusic) source->stop();
    }
}

void VornSounds::mute(bool _isMusic, bool _value) {
    for (VornAudioSource* source : VornAudioSource::existing()) {
        if (source->isMusic() == _isMusic) source->setMute(_value);
    }
}

}  // namespace vorn
