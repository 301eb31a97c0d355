#pragma once
// What every run mode does before its own frames: the backend (the configured one or our
// own), the first scene, the start-up a player's run has (login, content sync, cloud merge),
// and for `--new-game` a fresh game, with the scene built again on it.
#include <functional>
#include <optional>

#include "app/app_options.h"

namespace vorn {

class GameStart {
public:
    // One frame of a run that waits for start-up; false when the player closed the window.
    using Frame = std::function<bool()>;

    // With `waitForStartUp` (always for `--new-game`), frames run until start-up is ready or
    // stands at a message only the player can answer, and the scene is then built afresh, so
    // what follows starts on a ready game at the scene's first frame. Nothing when the run
    // goes on; otherwise the exit code, with its reason on stderr. The backend is left
    // running either way: `finish` stops it.
    static std::optional<int> run(const AppOptions& options, bool waitForStartUp, const Frame& frame);
    // Clears the world and stops the embedded backend.
    static void finish();
};

}  // namespace vorn
