#pragma once
// The switch that pauses and resumes all audio. Silent until the audio module installs its
// handler, so game code can pause audio before (or without) any audio backend.
#include <functional>

namespace engine {

class AudioPause {
public:
    using Handler = std::function<void(bool paused)>;

    // Replaces the handler; an empty handler restores the silent default.
    static void setHandler(Handler handler);
    static void setPaused(bool paused);
    static bool paused();
};

}  // namespace engine
