#include "engine/core/audio_pause.h"
#include "engine/core/reset_registry.h"

namespace engine {
namespace {

struct State {
    AudioPause::Handler handler;
    bool paused = false;
};

State& state() {
    static State s;
    return s;
}

}  // namespace

void AudioPause::setHandler(Handler handler) {
    state().handler = std::move(handler);
    if (state().handler) state().handler(state().paused);
}

void AudioPause::setPaused(bool paused) {
    state().paused = paused;
    if (state().handler) state().handler(paused);
}

bool AudioPause::paused() { return state().paused; }

namespace {
// The handler is the audio backend's registration and stays; the pause is state.
[[maybe_unused]] const bool kReset = ResetRegistry::add("AudioPause", [] { AudioPause::setPaused(false); });
}  // namespace

}  // namespace engine
