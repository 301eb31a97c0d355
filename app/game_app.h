#pragma once
// The game program's run modes: a window (the default), an offscreen screenshot, or a
// headless run; each may play a script first. Returns the process exit code.
#include "app/app_options.h"

namespace vorn {

class GameApp {
public:
    // Log file, settings, templates, scenes and systems; false (with a line on stderr) when
    // the data folder or the settings cannot be used.
    static bool prepare(const AppOptions& options);
    static int run(const AppOptions& options);
};

}  // namespace vorn
