#pragma once
// Where the game keeps its files: deployment settings in the user's config folder,
// the preferences store, saves, downloads and the log in the user's data folder.
// Command-line options override either place, for tests and for several players on
// one machine.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/device_language.h"

namespace engine {

struct PathOverrides {
    std::optional<std::filesystem::path> dataDir;     // --data-dir DIR
    std::optional<std::filesystem::path> configFile;  // --config FILE
};

// Takes "--data-dir DIR", "--data-dir=DIR", "--config FILE" and "--config=FILE" out of
// the arguments; everything else stays in `rest`, in order. A flag without its value
// is left in `rest` for the caller to report.
PathOverrides takePathOverrides(const std::vector<std::string>& arguments, std::vector<std::string>* rest = nullptr);

class DataPaths {
public:
    // $XDG_DATA_HOME/vorn (default ~/.local/share/vorn) and
    // $XDG_CONFIG_HOME/vorn/settings.json (default ~/.config/vorn/settings.json),
    // each replaced by its override. Relative XDG values are ignored, as the XDG rules say.
    static DataPaths resolve(const PathOverrides& overrides = {},
                             const EnvironmentLookup& environment = systemEnvironment);

    const std::filesystem::path& dataDir() const { return dataDir_; }
    const std::filesystem::path& settingsFile() const { return settingsFile_; }
    std::filesystem::path prefsFile() const { return dataDir_ / "prefs.sqlite"; }
    std::filesystem::path logFile() const { return dataDir_ / "vorn.log"; }

    // Creates the data folder; false (with a log line) when it cannot be made.
    bool ensureDataDir() const;

private:
    std::filesystem::path dataDir_;
    std::filesystem::path settingsFile_;
};

}  // namespace engine
