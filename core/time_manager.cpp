/*
 * Writes the engine's one time scale, where the last call wins: resuming gives 1, whatever scale
 * was set before.
 */
#include "core/time_manager.h"

#include "engine/core/audio_pause.h"
#include "engine/core/time.h"

namespace vorn {

void TimeManager::pause(bool state) {
    engine::Time::setTimeScale(state ? 0.0f : 1.0f);
    engine::AudioPause::setPaused(state);
}

void TimeManager::scale(float value) { engine::Time::setTimeScale(value); }

}  // namespace vorn
