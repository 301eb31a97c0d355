// The game program: parses the command line and runs the chosen mode.
#include <cstdio>
#include <string>
#include <vector>

#include "app/app_options.h"
#include "app/game_app.h"
#include "engine/platform/app_services.h"

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    std::string error;
    const auto options = vorn::parseAppOptions(arguments, error);
    // A command line that cannot be parsed ends with exit code 2 and the parser's reason on
    // stderr, before anything is prepared.
    if (!options) {
        std::fprintf(stderr, "vorn: %s\n", error.c_str());
        return 2;
    }
    // Answered before prepare, so asking for the version does not depend on it succeeding.
    if (options->showVersion) {
        std::printf("vorn %s\n", engine::AppServices::current().versionText().c_str());
        return 0;
    }
    if (!vorn::GameApp::prepare(*options)) return 2;
    return vorn::GameApp::run(*options);
}
