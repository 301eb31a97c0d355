#pragma once
// The command line of the game program.
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/data_paths.h"
#include "state/scene_names.h"

namespace vorn {

// `--autoplay`: the whole game played by its bots (app/autoplay/).
struct AutoplayOptions {
    bool on = false;
    int periods = 1;              // --periods N: election periods to play
    std::optional<unsigned> seed; // --seed S: the random source's seed
    float skill = 0.8f;           // --skill X: 0 to 1, handed to every screen's bot
    std::string party;            // --party TAG: take over that party; empty: found a party of our own
    int speed = 1;                // --speed K: game frames per shown frame in the window
    float stuckSeconds = 120.0f;  // --stuck-seconds T: game seconds without progress that end the run
    bool continueGame = false;    // --continue: play on the data folder's running game; else a new one
};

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
    AutoplayOptions autoplay;
};

// Nothing, with `error` set, for an unknown flag or a flag without its value.
std::optional<AppOptions> parseAppOptions(const std::vector<std::string>& arguments, std::string& error);

}  // namespace vorn
