/*
 * Holds the one backend of the process and connects it to the frame loop and the audio pause. The
 * hooks are registered once, on first use, and look the backend up at each call, so they go on
 * working after a swap.
 */
#include "engine/audio/audio.h"

#include "engine/core/audio_pause.h"
#include "engine/core/frame_loop.h"
#include "engine/core/time.h"

namespace engine {

namespace {

struct State {
    std::unique_ptr<AudioBackend> backend;
    int generation = 0;
    bool hooked = false;
};

State& state() {
    static State s;
    return s;
}

void hookOnce() {
    State& s = state();
    if (s.hooked) return;
    s.hooked = true;
    FrameLoop::addSystem(FramePhase::Update, [] { Audio::backend().update(Time::unscaledDeltaTime()); });
    AudioPause::setHandler([](bool paused) { Audio::backend().setAllPaused(paused); });
}

}  // namespace

AudioBackend& Audio::backend() {
    State& s = state();
    if (!s.backend) s.backend = createSilentAudioBackend();
    hookOnce();
    return *s.backend;
}

void Audio::setBackend(std::unique_ptr<AudioBackend> backend) {
    State& s = state();
    s.backend = backend ? std::move(backend) : createSilentAudioBackend();
    ++s.generation;
    hookOnce();
    // A pause may already be in force when the backend is swapped, so the new one is told.
    s.backend->setAllPaused(AudioPause::paused());
}

int Audio::generation() { return state().generation; }

}  // namespace engine
