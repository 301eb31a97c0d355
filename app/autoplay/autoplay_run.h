#pragma once
// `vorn --autoplay`: the game started as for a player, then played to the end by
// `AutoplayDirector` headless, offscreen (with --screenshot: the last frame as a PNG) or in
// the window as a demo (--speed K: K game frames per frame shown).
#include "app/app_options.h"

namespace vorn {

class AutoplayRun {
public:
    // The program's exit code: 0 when the periods were played, 1 when a screen got stuck.
    static int run(const AppOptions& options);
};

}  // namespace vorn
