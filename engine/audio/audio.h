#pragma once
// The audio backend in use. Until the app sets one, the silent backend plays, so headless
// runs and tests need no set-up. Setting a backend also connects the core's audio pause
// (`AudioPause::setPaused`) to it.
#include <memory>

#include "engine/audio/audio_backend.h"

namespace engine {

class Audio {
public:
    static AudioBackend& backend();
    // Replaces the backend; sources playing on the old one stop. Null restores the silent one.
    static void setBackend(std::unique_ptr<AudioBackend> backend);
    // Counts backend changes, so a source can tell that its voice belongs to an old backend.
    static int generation();
};

}  // namespace engine
