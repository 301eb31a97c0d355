#include "engine/core/audio_pause.h"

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

}  // namespace engine
