#pragma once
// The command line of the game program.
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/data_paths.h"
#include "state/scene_names.h"

namespace vorn {

struct AppOptions {
    bool showVersion = false;
    bool headless = false;               // --headless: null renderer, no window, fixed frame step
    std::string screenshotFile;          // --screenshot FILE
    int frames = 0;                      // --frames N
    std::string scene{SceneNames::kMainMenu};  // --scene NAME
    bool newGame = false;                // --new-game [PARTY]: a fresh game before the scene
    std::string newGameParty;            // its party tag; empty: the content's first party
    std::string scriptFile;              // --script FILE
    int width = 1280;                    // --size WxH
    int height = 720;
    engine::PathOverrides paths;         // --data-dir, --config
};

// Nothing, with `error` set, for an unknown flag or a flag without its value.
std::optional<AppOptions> parseAppOptions(const std::vector<std::string>& arguments, std::string& error);

}  // namespace vorn
